/*
 * Keeps the visit's listening and full-room flags, and one reconnection count that both retry
 * paths share.
 */
#include "match/RoomVisit.h"

#include "services/rooms/RoomService.h"

namespace zc {

void RoomVisit::listen(rooms::RoomService* service, rooms::RoomListener* listener) {
    if (!service) return;
    service->setListener(listener);
    subscribed_ = true;
}

void RoomVisit::stopListening(rooms::RoomService* service) {
    // Leaves the service's listener alone unless this visit set one.
    if (!subscribed_) return;
    if (service) service->setListener(nullptr);
    subscribed_ = false;
}

bool RoomVisit::tryReconnect() {
    if (reconnectAttempts_ >= kMaxReconnects) return false;
    ++reconnectAttempts_;
    return true;
}

bool RoomVisit::retryRejoin() {
    // After one counted lost link, two retries pass (1 to 2, 2 to 3), then none.
    if (reconnectAttempts_ <= 0 || reconnectAttempts_ >= kMaxReconnects || !hasRoomCode()) return false;
    ++reconnectAttempts_;
    return true;
}

bool RoomVisit::reopenIfFilled() {
    if (!nonMasterCanStartGame) return false;
    // A repeat call then returns false.
    nonMasterCanStartGame = false;
    return true;
}

}  // namespace zc
