#include "services/rooms/enet/EnetServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/Log.h"

namespace zc::rooms {

namespace {

// A peer asked to leave gets this long to take its last messages and acknowledge the
// goodbye; a hostile one that ignores it is cut off.
constexpr std::int64_t kCloseGraceMs = 3000;
// One poll handles at most this many ENet events (one pass reads at most 256 datagrams, but
// each may hold many messages), so that however fast clients send, the logic's clock and the
// overdue closes still get their turn.
constexpr int kMaxEventsPerPoll = 50000;
constexpr int kRefusalLinesPerSecond = 10;

SessionId sessionOf(const ENetPeer* peer) {
    return SessionId(reinterpret_cast<std::uintptr_t>(peer->data));
}
void setSession(ENetPeer* peer, SessionId id) {
    peer->data = reinterpret_cast<void*>(std::uintptr_t(id));
}

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::unique_ptr<EnetServer> EnetServer::start(const EnetServerConfig& config, Log& log, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<EnetServer>();
    };
    const std::string where = config.bindAddress + ":" + std::to_string(config.port);
    if (config.maxClients < 1 || config.maxClients > kMaxEnetPeers)
        return fail("max clients must be 1 to " + std::to_string(kMaxEnetPeers));
    const AdmissionLimits& admission = config.admission;
    if (admission.maxPerAddress < 1 || admission.maxPerAddress > kMaxEnetPeers)
        return fail("max connections per address must be 1 to " + std::to_string(kMaxEnetPeers));
    if (admission.maxHandshaking < 1 || admission.maxHandshaking > kMaxEnetPeers)
        return fail("max connections in their handshake must be 1 to " + std::to_string(kMaxEnetPeers));
    if (admission.handshakeTimeoutMs < 1) return fail("the handshake time-out must be 1 ms or more");

    std::unique_ptr<EnetServer> server(new EnetServer(config, log));
    if (!server->library_.ok()) return fail("ENet could not be initialised");
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, config.bindAddress.c_str()) != 0)
        return fail(config.bindAddress + " is not an IPv4 address");
    address.port = config.port;
    errno = 0;
    server->host_ = enet_host_create(&address, std::size_t(config.maxClients), kEnetChannelCount, 0, 0);
    if (!server->host_) {
        // ENet closes the socket after a failed bind, which leaves bind's errno in place.
        const int err = errno;
        return fail(where + ": " +
                    (err == EADDRINUSE ? std::string("the port is already in use")
                     : err             ? std::string(std::strerror(err))
                                       : std::string("cannot open the socket")));
    }
    configureRoomHost(server->host_);
    server->admission_ = std::make_unique<ConnectionAdmission>(server->host_, admission, server->refusals_);
    server->admission_->setOnDatagram([raw = server.get()] { raw->handleWhileReading(); });
    configureServerSocket(server->host_);
    log.info("room server listening on " + config.bindAddress + ":" + std::to_string(server->port()));
    return server;
}

EnetServer::EnetServer(const EnetServerConfig& config, Log& log)
    : config_(config), log_(log), refusals_(log, kRefusalLinesPerSecond), startNs_(steadyNs()) {
    RoomLimits limits = config.roomLimits;
    limits.maxSessions = std::min(limits.maxSessions, config.maxClients);
    logic_ = std::make_unique<RoomLogic>([this](SessionId s, const ServerMessage& m) { send(s, m); },
                                         [this](SessionId s, const std::string& why) { close(s, why); }, log,
                                         limits);
    logic_->setBroadcast(
        [this](std::span<const SessionId> members, const ServerMessage& m) { broadcast(members, m); });
}

EnetServer::~EnetServer() {
    if (!host_) return;
    for (auto& [id, c] : connections_) enet_peer_disconnect_now(c.peer, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

std::uint16_t EnetServer::port() const {
    return host_ ? host_->address.port : config_.port;
}

std::int64_t EnetServer::nowMs() const {
    if (config_.clockMs) return config_.clockMs();
    return (steadyNs() - startNs_) / 1000000;
}

int EnetServer::service(ENetEvent* event, int waitMs) {
    ConnectionAdmission::Servicing scope(*admission_, nowMs());
    return enet_host_service(host_, event, enet_uint32(waitMs));
}

void EnetServer::poll(int timeoutMs) {
    ENetEvent event;
    // One pass over the socket per poll. Each pass visits every peer (twice: to send what is
    // queued and, after reading, to acknowledge), so with thousands connected the passes, not
    // the datagrams, would be the cost if the poll looped until the socket ran dry. While the
    // pass reads, each datagram first hands out what the ones before it produced
    // (handleWhileReading), so that the answers (the sender's echo above all) are queued
    // before ENet's acknowledging visit and leave with the acknowledgements, one datagram
    // per peer. What the last datagram produced comes out of service and check_events, which
    // touches neither socket nor peers, and leaves in one flush at the end.
    handledThisPoll_ = 0;
    reading_ = true;
    int got = service(&event, std::max(timeoutMs, 0));
    reading_ = false;
    while (got > 0) {
        handle(event);
        // The rest waits in ENet's queue for the next poll, whose service returns it first.
        if (++handledThisPoll_ >= kMaxEventsPerPoll) break;
        got = enet_host_check_events(host_, &event);
    }
    if (got < 0)
        refusals_.write(nowMs(), LogLevel::Error, "socket", "room server: the socket failed while polling");
    // The answers first, the housekeeping after: nobody waits on it.
    flush();
    if (closing_ > 0) forceOverdueCloses();
    admission_->sweep(nowMs());
    logic_->advance(nowMs());
    flush();
}

void EnetServer::flush() {
    if (unflushed_) enet_host_flush(host_);
    unflushed_ = false;
}

void EnetServer::handleWhileReading() {
    // Only poll's own pass: shutdown services the host with rules of its own.
    if (!reading_) return;
    ENetEvent event;
    while (handledThisPoll_ < kMaxEventsPerPoll && enet_host_check_events(host_, &event) > 0) {
        handle(event);
        ++handledThisPoll_;
    }
}

void EnetServer::handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            onReceive(event.peer, event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            onDisconnect(event.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void EnetServer::onConnect(ENetPeer* peer) {
    const SessionId id = nextSession_++;
    setSession(peer, id);
    applyPeerTimeouts(peer, config_.peerTimeouts);
    connections_[id] = Connection{peer};
    log_.debug("session " + std::to_string(id) + " connected from " + peerAddressText(peer));
    logic_->connected(id, nowMs());
}

void EnetServer::onReceive(ENetPeer* peer, ENetPacket* packet) {
    // Every received packet is ours to destroy, whatever happens to its bytes.
    std::unique_ptr<ENetPacket, void (*)(ENetPacket*)> owned(packet, enet_packet_destroy);
    const SessionId id = sessionOf(peer);
    auto it = connections_.find(id);
    // A session being closed has had its say.
    if (it == connections_.end() || it->second.closing) return;
    const auto now = nowMs();
    auto message = decodeClientMessage(std::span<const std::uint8_t>(packet->data, packet->dataLength));
    if (!message) {
        // The logic logs it (rate-limited) and closes a session that keeps at it.
        ++counters_.malformed;
        logic_->malformed(id, now);
        return;
    }
    ++counters_.messagesIn;
    logic_->received(id, *message, now);
}

void EnetServer::onDisconnect(ENetPeer* peer) {
    const SessionId id = sessionOf(peer);
    setSession(peer, 0);
    if (id == 0) return;  // never got as far as a session
    log_.debug("session " + std::to_string(id) + " disconnected");
    ended(id);
}

void EnetServer::ended(SessionId session) {
    auto it = connections_.find(session);
    if (it == connections_.end()) return;
    if (it->second.closing) --closing_;
    connections_.erase(it);
    logic_->disconnected(session, nowMs());
}

EnetServer::Connection* EnetServer::reachable(SessionId session) {
    auto it = connections_.find(session);
    if (it == connections_.end() || it->second.closing) return nullptr;
    // Its goodbye has arrived and waits in ENet's queue for us: nothing more can reach it.
    if (it->second.peer->state != ENET_PEER_STATE_CONNECTED) return nullptr;
    return &it->second;
}

ENetPacket* EnetServer::packetFor(SessionId session, const ServerMessage& message) {
    const std::vector<std::uint8_t> bytes = encode(message);
    if (bytes.empty() || bytes.size() > limits::kMaxMessageBytes) {
        // The logic keeps within the protocol's limits; this is a fault of ours.
        ++counters_.sendFailures;
        log_.error("room server: a message for session " + std::to_string(session) +
                   " is beyond the protocol's limits; not sent");
        return nullptr;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) refusedBy(session);
    return packet;
}

void EnetServer::queue(SessionId session, Connection& connection, ENetPacket* packet, bool isEvent) {
    if (enet_peer_send(connection.peer, kEnetChannel, packet) != 0) return refusedBy(session);
    ++counters_.messagesOut;
    if (isEvent) ++counters_.eventsRelayed;
    unflushed_ = true;
}

void EnetServer::refusedBy(SessionId session) {
    ++counters_.sendFailures;
    refusals_.write(nowMs(), LogLevel::Warn, "send-failed",
                    "room server: ENet refused a message for session " + std::to_string(session));
}

void EnetServer::send(SessionId session, const ServerMessage& message) {
    Connection* c = reachable(session);
    if (!c) return;
    ENetPacket* packet = packetFor(session, message);
    if (!packet) return;
    queue(session, *c, packet, std::holds_alternative<server::Event>(message));
    // A refused packet is still ours.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServer::broadcast(std::span<const SessionId> members, const ServerMessage& message) {
    // Encoded once, and one packet for the whole room: ENet counts its references and frees
    // it when the last member has acknowledged it.
    const bool isEvent = std::holds_alternative<server::Event>(message);
    ENetPacket* packet = nullptr;
    for (const SessionId member : members) {
        Connection* c = reachable(member);
        if (!c) continue;
        if (!packet && !(packet = packetFor(member, message))) return;
        queue(member, *c, packet, isEvent);
    }
    if (packet && packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetServer::close(SessionId session, const std::string& reason) {
    auto it = connections_.find(session);
    if (it == connections_.end() || it->second.closing) return;
    // The logic has logged why; the address is what only the transport knows.
    log_.debug("session " + std::to_string(session) + " (" + peerAddressText(it->second.peer) +
               ") closing: " + reason);
    it->second.closing = true;
    it->second.closeDeadlineMs = nowMs() + kCloseGraceMs;
    ++closing_;
    unflushed_ = true;
    // Later, not now: what the logic queued for it (the reason why) goes out first.
    enet_peer_disconnect_later(it->second.peer, 0);
}

void EnetServer::forceOverdueCloses() {
    const auto now = nowMs();
    std::vector<SessionId> overdue;
    for (const auto& [id, c] : connections_)
        if (c.closing && now >= c.closeDeadlineMs) overdue.push_back(id);
    for (SessionId id : overdue) {
        ENetPeer* peer = connections_[id].peer;
        setSession(peer, 0);
        enet_peer_disconnect_now(peer, 0);
        ended(id);
    }
}

void EnetServer::shutdown(int flushMs) {
    if (!host_) return;
    for (auto& [id, c] : connections_) {
        if (c.closing) continue;
        enet_peer_disconnect_later(c.peer, 0);
        c.closing = true;
        ++closing_;
    }
    const auto deadline = nowMs() + std::max(flushMs, 0);
    ENetEvent event;
    while (!connections_.empty() && nowMs() < deadline) {
        const auto left = std::max<std::int64_t>(deadline - nowMs(), 0);
        const int got = service(&event, int(std::min<std::int64_t>(left, 50)));
        if (got < 0) break;
        if (got > 0) {
            // Nobody new is let in while closing.
            if (event.type == ENET_EVENT_TYPE_CONNECT) enet_peer_disconnect_now(event.peer, 0);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) onDisconnect(event.peer);
        }
    }
    std::vector<SessionId> left;
    for (const auto& [id, c] : connections_) left.push_back(id);
    for (SessionId id : left) {
        ENetPeer* peer = connections_[id].peer;
        setSession(peer, 0);
        enet_peer_disconnect_now(peer, 0);
        ended(id);
    }
    enet_host_flush(host_);
}

EnetServerStats EnetServer::stats() const {
    EnetServerStats s = counters_;
    s.connections = connections_.size();
    const AdmissionStats door = admission_->stats();
    s.handshaking = door.handshaking;
    s.refusedConnections = door.refusedRequests;
    s.droppedHandshakes = door.droppedHandshakes;
    s.sessions = logic_->sessionCount();
    s.rooms = logic_->roomCount();
    return s;
}

}  // namespace zc::rooms
