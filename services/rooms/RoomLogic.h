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
    double messagesPerSecond = 100;
    double messageBurst = 200;
    int floodStrikesBeforeClose = 50;  // refused messages before the session is closed
};

class RoomLogic {
public:
    using Send = std::function<void(SessionId, const ServerMessage&)>;
    using Close = std::function<void(SessionId, const std::string& reason)>;

    RoomLogic(Send send, Close close, Log& log, RoomLimits limits = {});
    ~RoomLogic();
    RoomLogic(const RoomLogic&) = delete;
    RoomLogic& operator=(const RoomLogic&) = delete;

    // A transport connection opened / a message arrived on it / it closed or was lost.
    void connected(SessionId session, std::int64_t nowMs);
    void received(SessionId session, const ClientMessage& message, std::int64_t nowMs);
    void disconnected(SessionId session, std::int64_t nowMs);
    // A message that failed to decode: counted against the session like a flood.
    void malformed(SessionId session, std::int64_t nowMs);
    // Removes empty rooms whose time to live is over.
    void advance(std::int64_t nowMs);

    std::size_t roomCount() const;
    std::size_t sessionCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zc::rooms
