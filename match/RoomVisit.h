// This device's visit to the room service, from the match scene's start to leaving it: whether
// the controller listens to the service, the private room's code, a waiting creator's
// reconnections, a full room whose deal is under way elsewhere, and leaving by choice.
#pragma once

#include <cstdint>

namespace zc {

namespace rooms {
class RoomListener;
class RoomService;
}  // namespace rooms

class RoomVisit {
public:
    static constexpr std::int32_t NO_ROOM_CODE = -1;
    // Reconnections of a waiting private room's creator since it was last in its room, and the
    // wait before it tries its room again when it finds it closed.
    static constexpr int kMaxReconnects = 3;
    static constexpr float kRejoinRetrySeconds = 1.0f;

    // ---- listening to the service while the controller is enabled ----
    void listen(rooms::RoomService* service, rooms::RoomListener* listener);
    void stopListening(rooms::RoomService* service);

    // ---- the private room's code: drawn once, kept for coming back ----
    bool hasRoomCode() const { return roomId != NO_ROOM_CODE; }
    std::int32_t roomCode() const { return roomId; }
    void setRoomCode(std::int32_t code) { roomId = code; }

    // ---- a waiting creator's reconnections ----
    // In a room again: the count starts afresh.
    void enteredRoom() { reconnectAttempts_ = 0; }
    // A lost link: true, and counted, while reconnections are left.
    bool tryReconnect();
    // The room refused a reconnecting creator: true, and counted, when it should try again
    // shortly.
    bool retryRejoin();

    // ---- the room filled up: the deal is under way on the master ----
    void roomFilled() { nonMasterCanStartGame = true; }
    // A seat is free again before any deal arrived; false when the room was not full.
    bool reopenIfFilled();
    bool dealUnderWay() const { return nonMasterCanStartGame; }

    // ---- leaving by choice: the room service's notices no longer bring the player back ----
    void leaveByChoice() { leaveRoom = true; }
    bool leavingByChoice() const { return leaveRoom; }

private:
    bool subscribed_ = false;
    std::int32_t roomId = NO_ROOM_CODE;
    int reconnectAttempts_ = 0;
    bool nonMasterCanStartGame = false;
    bool leaveRoom = false;
};

}  // namespace zc
