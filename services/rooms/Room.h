// One room on the server: its settings, its members by actor number and its master.
//
// Actor numbers start at 1 and grow with every join; they are never reused within a room, so
// a number names one visit of one device. 30, 40, 50 and 60 are skipped: the game gives those
// ids to the bots that take empty or abandoned seats.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "services/rooms/Protocol.h"

namespace zc::rooms {

using SessionId = std::uint32_t;
using RoomId = std::uint64_t;  // in creation order, so the oldest room has the smallest id

// The most players one room holds, whatever its size says: every member must fit in one
// JoinedRoom message.
inline constexpr int kMaxPlayersPerRoom = static_cast<int>(limits::kPlayersPerRoomMessage);

// True for the ids the game keeps for its bots.
bool isReservedActorNumber(std::int32_t actorNumber);

struct Room {
    RoomId id = 0;
    std::string version;
    std::string name;
    int maxPlayers = 0;  // 0: no limit of its own
    bool isOpen = true;
    bool isVisible = true;
    std::int32_t emptyRoomTtlMs = 0;
    std::string creatorUserId;  // may take the master role back on any later visit

    std::map<std::int32_t, SessionId> members;  // by actor number
    std::int32_t masterActor = 0;               // 0 while empty
    std::int32_t nextActor = 1;

    // Set while the room is empty: when it is removed unless someone enters before.
    std::optional<std::int64_t> expiresAtMs;
    // The size under which the matchmaking index holds it, 0 when it holds it not.
    int indexedSize = 0;

    int capacity() const { return maxPlayers == 0 ? kMaxPlayersPerRoom : maxPlayers; }
    // A seat and an actor number are left.
    bool hasFreeSeat() const;
    // What random matchmaking may offer: visible, open, sized, with someone in it and room left.
    bool isRandomlyJoinable() const;
    RoomData data() const { return RoomData{name, maxPlayers, isOpen, isVisible}; }
    // The next actor number, skipping the reserved ones; only when hasFreeSeat().
    std::int32_t takeActorNumber();
};

}  // namespace zc::rooms
