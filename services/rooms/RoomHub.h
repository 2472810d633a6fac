// The room server inside the process: one RoomLogic that several Worlds (devices) share.
//
// Tests and the simulator run whole matches in one process with it. Every message goes
// through the real codec both ways, so the hub carries the same bytes as the network. A
// client's requests reach the logic at once, in call order; the answers wait in a queue per
// connection and reach the client's listener during that client's World tick, in order.
//
// Time is the owner's clock (e.g. a test's virtual time). Tests can also cut a connection and
// hold back a client's answers, to play through lost connections and slow devices.
//
// The hub must outlive its clients.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/Log.h"
#include "services/rooms/RoomLogic.h"

namespace zc::rooms {

class HubRoomClient;

class RoomHub {
public:
    using Clock = std::function<std::int64_t()>;
    using LinkId = SessionId;

    explicit RoomHub(Clock nowMs, RoomLimits limits = {});
    RoomHub(const RoomHub&) = delete;
    RoomHub& operator=(const RoomHub&) = delete;

    RoomLogic& logic() { return logic_; }
    // The server's own log (refused requests, floods, closed sessions).
    Log& log() { return log_; }
    std::int64_t nowMs() const { return clock_(); }

    // Lets cut connections whose time-out is over reach the logic, then expires empty rooms.
    // Every client also calls it on its tick.
    void advance();

    // ---- test controls ----
    // Cuts the client's connection: it hears OnDisconnected(ConnectionLost) on its next tick
    // and whatever was still on its way is lost. The logic hears of it only after the
    // disconnect time-out, as a real server notices a silent peer late.
    void dropConnection(HubRoomClient& client);
    void setDisconnectTimeoutMs(std::int64_t ms) { disconnectTimeoutMs_ = ms; }
    // Holds answers to this client until the hub clock has passed their sending time plus ms.
    // Order is kept: an answer never overtakes an earlier one. Lasts across reconnections.
    void setDelay(HubRoomClient& client, std::int64_t ms);

    // ---- the client side, for HubRoomClient ----
    struct Incoming {
        enum class Kind { Message, Closed, Lost };
        Kind kind = Kind::Message;
        std::vector<std::uint8_t> bytes;
    };
    LinkId open(HubRoomClient& client);
    void send(LinkId link, std::span<const std::uint8_t> bytes);
    // The client hangs up; the logic hears of it at once.
    void close(LinkId link);
    // The next answer on the link whose time has come. After a Closed or Lost the link is gone.
    std::optional<Incoming> takeDue(LinkId link);
    void forget(HubRoomClient& client);
    // For a driver that leaves idle frames out: the hub clock time at which the client's next
    // answer comes due (absent with none waiting), when the logic next hears of a cut link,
    // and a count of everything the hub has carried (it moves with every request, answer and cut).
    std::optional<std::int64_t> nextDueMs(const HubRoomClient& client) const;
    std::optional<std::int64_t> nextDropMs() const;
    std::uint64_t traffic() const { return traffic_; }

private:
    struct Queued {
        std::int64_t dueMs;
        Incoming item;
    };
    struct Link {
        HubRoomClient* client = nullptr;
        std::deque<Queued> inbox;
        bool ended = false;  // closed by the server or cut: nothing more goes either way
    };

    void deliverToClient(SessionId session, const ServerMessage& message);
    void closeFromServer(SessionId session);
    void enqueue(Link& link, Incoming item);
    std::int64_t delayOf(const Link& link) const;

    Clock clock_;
    Log log_;
    RoomLogic logic_;
    std::map<LinkId, Link> links_;
    std::map<const HubRoomClient*, std::int64_t> delays_;
    std::vector<std::pair<std::int64_t, LinkId>> pendingDrops_;  // when the logic hears of a cut link
    std::int64_t disconnectTimeoutMs_ = 0;
    LinkId nextLink_ = 1;
    std::uint64_t traffic_ = 0;
};

}  // namespace zc::rooms
