// The rules of the room service, once, with no transport in them.
//
// The network server (EnetServer) and the in-process hub (RoomHub) both feed this class the
// messages of their connections ("sessions") and carry out what it answers: messages to send
// to sessions and sessions to close. It keeps rooms per version string, names, visibility,
// the open flag, sizes, empty-room time to live, random matchmaking, actor numbers, nicknames
// and properties, the master client and its hand-over, and the one order of events in a room.
//
// Time is passed in (milliseconds of whatever clock the owner runs on), so the hub can run it
// on virtual time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "services/rooms/Protocol.h"

namespace zc {
class Log;
}

namespace zc::rooms {

using SessionId = std::uint32_t;

struct RoomLimits {
    int maxSessions = 4096;
    int maxRoomsPerVersion = 20000;
    // Per-session token bucket over every message: a flood is refused, then disconnected.
    // What the game needs, seen over thousands of played matches (random and private, with
    // bots filling seats, leavers, rejoins and challenges): no device sent more than 19
    // messages in any second, and the most at once was 13 (the master starting a match
    // closes the room and sends the deal and the opening state). The rate is five times the
    // busiest second. The burst holds ten seconds of it, because ENet keeps a device's
    // messages while its link stalls (up to the peer time-out, 10 s) and then delivers them
    // together; a stalled device must not lose its seat for that. A flood of hundreds a
    // second is still cut within a second or two.
    double messagesPerSecond = 100;
    double messageBurst = 200;
    int floodStrikesBeforeClose = 50;  // refused messages before the session is closed
    // Across every version: empty rooms that wait out their time to live cost memory too.
    int maxRooms = 100000;
};

// What the logic refused or dropped, for the server's statistics and for tests.
struct RoomLogicStats {
    std::uint64_t floodDropped = 0;     // messages beyond a session's rate
    std::uint64_t malformed = 0;        // messages that did not decode
    std::uint64_t refusedRequests = 0;  // requests refused with no change (logged, rate-limited)
    std::uint64_t sessionsClosed = 0;   // sessions the logic closed (Refused + Close)
};

class RoomLogic {
public:
    using Send = std::function<void(SessionId, const ServerMessage&)>;
    using Close = std::function<void(SessionId, const std::string& reason)>;
    // One message to every member of a room, in the order Send would have been called for
    // them: a transport that can encode it once and share the bytes takes this.
    using Broadcast = std::function<void(std::span<const SessionId>, const ServerMessage&)>;

    RoomLogic(Send send, Close close, Log& log, RoomLimits limits = {});
    ~RoomLogic();
    RoomLogic(const RoomLogic&) = delete;
    RoomLogic& operator=(const RoomLogic&) = delete;

    // Empty (the default): a room-wide message is one Send per member.
    void setBroadcast(Broadcast broadcast);

    // A transport connection opened / a message arrived on it / it closed or was lost.
    //
    // The first message of a session must be Hello; anything else first gets Refused and the
    // session closed. A session that asks to enter a room while it is in one is refused with the
    // matching JoinFailure and stays where it is: the game leaves a room before entering the
    // next, and a failed request must not cost it the room it has. When the logic closes a
    // session (Refused, then Close) it forgets it at once, telling its room as for a
    // disconnect; a later disconnected() for it changes nothing.
    //
    // Bounds beyond the codec's: a room holds at most limits::kPlayersPerRoomMessage players
    // (also one "without a limit"), an empty room lives at most ten minutes whatever its time
    // to live says, and a player's nickname and properties together stay small enough that a
    // full room still fits in one JoinedRoom; requests past them are refused and logged.
    void connected(SessionId session, std::int64_t nowMs);
    void received(SessionId session, const ClientMessage& message, std::int64_t nowMs);
    void disconnected(SessionId session, std::int64_t nowMs);
    // A message that failed to decode: counted against the session like a flood.
    void malformed(SessionId session, std::int64_t nowMs);
    // Removes empty rooms whose time to live is over.
    void advance(std::int64_t nowMs);

    std::size_t roomCount() const;
    std::size_t sessionCount() const;
    const RoomLogicStats& stats() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zc::rooms
