// The room server's network side: one ENet host, one RoomLogic, and the glue between them.
//
// Every ENet connection becomes a RoomLogic session, numbered in connection order and never
// reused. Packets are decoded at the door: a well-formed ClientMessage goes to
// RoomLogic::received, anything else to RoomLogic::malformed (which counts it like a flood
// and closes the sender after enough). What the logic answers goes straight back out:
// messages are encoded into reliable packets (a room-wide one once, into one packet all the
// members share) and queued, to leave together, one datagram per peer, when the poll's read
// is acknowledged or at its end; a Close becomes a graceful ENet disconnect
// (forced a few seconds later if the peer does not cooperate), and every connection that
// ends, however it ends, is reported to the logic exactly once.
//
// Connection requests pass ConnectionAdmission first (see there): per-address and handshake
// limits and a short handshake time-out, so that half-open requests from one address cannot
// take the slots everyone else needs.
//
// Everything runs on the thread that calls poll(): the game polls its in-process server from
// a World frame poller, zento-roomd from its main loop. Nothing here blocks longer than the
// wait passed to poll().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/rooms/RateLimitedLog.h"
#include "services/rooms/RoomLogic.h"
#include "services/rooms/enet/ConnectionAdmission.h"
#include "services/rooms/enet/EnetLibrary.h"
#include "services/rooms/enet/EnetPackets.h"

struct _ENetEvent;
struct _ENetPacket;

namespace zc {
class Log;
}

namespace zc::rooms {

struct EnetServerConfig {
    std::string bindAddress = "127.0.0.1";  // an IPv4 address; 0.0.0.0 serves every interface
    std::uint16_t port = kDefaultRoomPort;  // 0: any free port, see EnetServer::port()
    int maxClients = kMaxEnetPeers;         // 1 to kMaxEnetPeers connections at a time
    PeerTimeouts peerTimeouts;
    // maxPerAddress and maxHandshaking: 1 to kMaxEnetPeers; handshakeTimeoutMs: 1 or more.
    AdmissionLimits admission;
    RoomLimits roomLimits;
    // Milliseconds the room logic measures rates and lifetimes in; empty: the steady clock.
    // A server inside the game runs on the game's own clock, so a headless or sped-up game
    // is held to the same per-game-second limits as one playing in real time.
    std::function<std::int64_t()> clockMs;
};

struct EnetServerStats {
    std::size_t connections = 0;  // open ENet connections
    std::size_t handshaking = 0;  // connections still in their handshake
    std::size_t sessions = 0;     // sessions the room logic holds
    std::size_t rooms = 0;
    std::uint64_t messagesIn = 0;          // well-formed client messages
    std::uint64_t messagesOut = 0;         // server messages queued to peers
    std::uint64_t eventsRelayed = 0;       // of those, room events
    std::uint64_t malformed = 0;           // packets that did not decode
    std::uint64_t sendFailures = 0;        // messages ENet refused or that were too large
    std::uint64_t refusedConnections = 0;  // connection requests turned away at the door
    std::uint64_t droppedHandshakes = 0;   // handshakes timed out or displaced
};

class EnetServer {
public:
    // Binds the address; nothing, with the reason in *error, when that fails (a port already
    // in use, an address that is not one of this machine's).
    static std::unique_ptr<EnetServer> start(const EnetServerConfig& config, Log& log,
                                             std::string* error = nullptr);
    // Drops every connection at once (a goodbye datagram, no waiting); shutdown() is the
    // graceful way.
    ~EnetServer();
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    std::uint16_t port() const;
    const std::string& bindAddress() const { return config_.bindAddress; }

    // One pass over the socket, waiting up to timeoutMs for something to arrive: what it read
    // is handled, the room logic's clock advances (empty rooms expire) and what the handling
    // queued is sent. A busy server is simply polled again at once.
    void poll(int timeoutMs = 0);
    // Says goodbye to every peer, lets queued messages go out and waits up to flushMs for the
    // peers to acknowledge; whoever has not by then is dropped.
    void shutdown(int flushMs = 1000);

    EnetServerStats stats() const;
    // What the room logic refused, dropped and closed.
    const RoomLogicStats& logicStats() const { return logic_->stats(); }

private:
    struct Connection {
        _ENetPeer* peer = nullptr;
        bool closing = false;
        std::int64_t closeDeadlineMs = 0;
    };

    EnetServer(const EnetServerConfig& config, Log& log);
    std::int64_t nowMs() const;
    // One enet_host_service call, with the admission rules applied to what it receives.
    int service(_ENetEvent* event, int waitMs);
    void handle(const _ENetEvent& event);
    // Sends what is queued, if anything is: a flush visits every peer.
    void flush();
    // Inside poll's read: handles the events the datagrams read so far have produced.
    void handleWhileReading();
    void onConnect(_ENetPeer* peer);
    void onReceive(_ENetPeer* peer, _ENetPacket* packet);
    void onDisconnect(_ENetPeer* peer);
    void send(SessionId session, const ServerMessage& message);
    void broadcast(std::span<const SessionId> members, const ServerMessage& message);
    // The connection if messages can still reach it.
    Connection* reachable(SessionId session);
    // The message encoded into a fresh packet, or null (counted and logged).
    _ENetPacket* packetFor(SessionId session, const ServerMessage& message);
    void queue(SessionId session, Connection& connection, _ENetPacket* packet, bool isEvent);
    void refusedBy(SessionId session);
    void close(SessionId session, const std::string& reason);
    // Ends connections whose graceful close has not finished within its grace.
    void forceOverdueCloses();
    // Forgets the connection and tells the logic; the peer itself is ENet's business.
    void ended(SessionId session);

    EnetLibrary library_;
    EnetServerConfig config_;
    Log& log_;
    RateLimitedLog refusals_;
    _ENetHost* host_ = nullptr;
    std::unique_ptr<ConnectionAdmission> admission_;
    std::unique_ptr<RoomLogic> logic_;
    std::unordered_map<SessionId, Connection> connections_;
    SessionId nextSession_ = 1;
    std::size_t closing_ = 0;  // connections with a close under way
    bool unflushed_ = false;   // packets queued since the host was last serviced
    bool reading_ = false;               // poll's service call is under way
    int handledThisPoll_ = 0;
    std::int64_t startNs_ = 0;
    EnetServerStats counters_;
};

}  // namespace zc::rooms
