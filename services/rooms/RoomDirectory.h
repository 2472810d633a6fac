// Every room of the server, per version string, with the lookups the rules need.
//
// Rooms are found by name within their version, and random matchmaking finds the oldest
// joinable room of a size without looking at every room: an index by size holds exactly the
// rooms that Room::isRandomlyJoinable() accepts. Empty rooms wait in an expiry list for the end
// of their time to live. Whoever changes a room's members or flags calls refresh() so the
// index and the list stay true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "services/rooms/Room.h"

namespace zc::rooms {

class RoomDirectory {
public:
    // A new empty room, or null when its version already has a room of that name. The caller
    // fills in the settings and the first member, then calls refresh().
    Room* create(const std::string& version, const std::string& name);
    Room* find(RoomId id);
    Room* find(const std::string& version, std::string_view name);
    // The oldest randomly joinable room of that version and size, or null.
    Room* findRandom(const std::string& version, int size);
    // A server-made name never made before. Never four digits, so it cannot take a private
    // match's code.
    std::string freshName(const std::string& version);

    // Brings the index and the expiry list up to date with the room. An empty room starts its
    // time to live (or is removed at once when that is 0); false when the room was removed.
    bool refresh(Room& room, std::int64_t nowMs);
    // Removes the empty rooms whose time to live is over; answers how many.
    std::size_t expire(std::int64_t nowMs);

    std::size_t count() const { return rooms_.size(); }
    std::size_t count(const std::string& version) const;

private:
    struct Version {
        std::map<std::string, RoomId, std::less<>> byName;
        std::map<int, std::set<RoomId>> joinableBySize;
    };

    void unindex(Room& room, Version& version);
    void remove(Room& room);

    std::unordered_map<RoomId, Room> rooms_;
    std::map<std::string, Version, std::less<>> versions_;
    std::set<std::pair<std::int64_t, RoomId>> expiries_;
    RoomId nextId_ = 1;
    std::uint64_t namesMade_ = 0;
};

}  // namespace zc::rooms
