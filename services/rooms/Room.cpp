#include "services/rooms/Room.h"

#include <limits>

namespace zc::rooms {

bool isReservedActorNumber(std::int32_t actorNumber) {
    return actorNumber == 30 || actorNumber == 40 || actorNumber == 50 || actorNumber == 60;
}

bool Room::hasFreeSeat() const {
    // Numbers are never reused, so a room that has used them all up takes nobody in.
    return static_cast<int>(members.size()) < capacity() &&
           nextActor < std::numeric_limits<std::int32_t>::max();
}

bool Room::isRandomlyJoinable() const {
    // An empty room that lives on is waiting for its own players to come back.
    return isVisible && isOpen && maxPlayers > 0 && !members.empty() && hasFreeSeat();
}

std::int32_t Room::takeActorNumber() {
    while (isReservedActorNumber(nextActor)) ++nextActor;
    return nextActor++;
}

}  // namespace zc::rooms
