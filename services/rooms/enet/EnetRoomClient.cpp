#include "services/rooms/enet/EnetRoomClient.h"

#include "engine/Random.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdio>

#include "engine/World.h"
#include "services/prefs/PreferenceStore.h"
#include "services/rooms/UserIdentity.h"

namespace zc::rooms {

namespace {

// A goodbye the server does not acknowledge is not waited for longer than this.
constexpr std::int64_t kGoodbyeWaitMs = 3000;
constexpr int kRefusalLinesPerSecond = 5;

std::string pollerNameFor(const void* client) {
    char name[64];
    std::snprintf(name, sizeof name, "rooms.enet-client@%p", client);
    return name;
}

}  // namespace

EnetRoomClient::EnetRoomClient(World& world, EnetClientConfig config)
    : SessionRoomService([this](const ClientMessage& m) { sendToServer(m); }, world.log()),
      world_(world),
      config_(std::move(config)),
      refusals_(world.log(), kRefusalLinesPerSecond),
      pollerName_(pollerNameFor(this)) {
    // The World may run a copy of this poller after the client is gone (within the same frame);
    // the flag keeps it from touching a dead client.
    world_.addFramePoller(pollerName_, [this, alive = alive_] {
        if (*alive) poll();
    });
}

EnetRoomClient::~EnetRoomClient() {
    *alive_ = false;
    world_.removeFramePoller(pollerName_);
    if (host_) {
        if (peer_ && (link_ == Link::Open || link_ == Link::Closing)) enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

std::int64_t EnetRoomClient::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void EnetRoomClient::connect(const std::string& version) {
    if (link_ != Link::Idle && session_.phase() != ClientSession::Phase::Offline) {
        world_.log().warn("room service: connect while already connecting or connected, ignored");
        return;
    }
    owedEnd_.reset();
    session_.opening();
    if (version.empty() || version.size() > limits::kVersionBytes) {
        world_.log().error("room service: the version string must be 1 to " +
                           std::to_string(limits::kVersionBytes) + " bytes");
        owedEnd_ = DisconnectCause::VersionRefused;
        return;
    }
    if (config_.beforeConnect) config_.beforeConnect();
    // A link the session is done with (our goodbye still in flight, or the server's close
    // after a Refused) gives way to the new one; the server hears of it at once.
    if (link_ != Link::Idle) {
        enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
        link_ = Link::Idle;
    }
    version_ = version;
    if (config_.userId.empty()) {
        // Drawn from the system's entropy, not the World's generator: two copies of the game
        // started with the same --seed must still be two different users.
        Random entropy(Random::osSeed());
        config_.userId = userIdentity(world_.service<PreferenceStore>(), entropy);
    }
    if (!openLink()) owedEnd_ = DisconnectCause::ConnectionLost;
}

bool EnetRoomClient::openLink() {
    const std::string where = config_.server.text();
    if (!library_.ok()) {
        world_.log().error("room service: ENet could not be initialised");
        return false;
    }
    if (!host_) {
        host_ = enet_host_create(nullptr, 1, kEnetChannelCount, 0, 0);
        if (!host_) {
            world_.log().error("room service: cannot open a UDP socket");
            return false;
        }
        configureRoomHost(host_);
    }
    ENetAddress address{};
    // A name is looked up here, once per connect; the game normally passes an address.
    if (enet_address_set_host(&address, config_.server.host.c_str()) != 0) {
        world_.log().error("room service: cannot resolve the server " + where);
        return false;
    }
    address.port = config_.server.port;
    peer_ = enet_host_connect(host_, &address, kEnetChannelCount, 0);
    if (!peer_) {
        world_.log().error("room service: cannot start a connection to " + where);
        return false;
    }
    link_ = Link::Connecting;
    linkDeadlineMs_ = nowMs() + config_.connectTimeoutMs;
    enet_host_flush(host_);
    world_.log().info("room service: connecting to " + where);
    return true;
}

void EnetRoomClient::dropLink() {
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    link_ = Link::Idle;
}

void EnetRoomClient::dropLinkForTest() {
    if (link_ == Link::Idle) return;
    dropLink();
    world_.log().warn("room service: the link to " + config_.server.text() + " is dropped (test control)");
    // Reported as a lost connection unless the session had already ended (a goodbye in flight).
    owedEnd_ = DisconnectCause::ConnectionLost;
}

void EnetRoomClient::disconnect() {
    switch (link_) {
        case Link::Open:
            // Later, not now: a LeaveRoom or an event queued just before still goes out.
            enet_peer_disconnect_later(peer_, 0);
            enet_host_flush(host_);
            link_ = Link::Closing;
            linkDeadlineMs_ = nowMs() + kGoodbyeWaitMs;
            break;
        case Link::Connecting:
            dropLink();
            break;
        case Link::Idle:
        case Link::Closing:
            break;
    }
    owedEnd_.reset();
    if (session_.reset()) owedClientRequest_ = true;
}

void EnetRoomClient::sendToServer(const ClientMessage& message) {
    if (link_ != Link::Open) {
        world_.log().warn("room service: no open connection, a message to the server is dropped");
        return;
    }
    switch (sendMessageBytes(peer_, encode(message))) {
        case SendResult::Sent:
            // Out now rather than at the next frame's poll: a turn is only as quick as its events.
            enet_host_flush(host_);
            break;
        case SendResult::Invalid:
            world_.log().error("room service: a message beyond the protocol's limits is dropped");
            break;
        case SendResult::Failed:
            world_.log().error("room service: ENet refused a message to the server");
            break;
    }
}

void EnetRoomClient::poll() {
    // Any notice may destroy this client (a listener that tears down its scene); check after each.
    const std::shared_ptr<bool> alive = alive_;
    if (owedClientRequest_) {
        owedClientRequest_ = false;
        if (RoomListener* listener = session_.listener())
            listener->OnDisconnected(DisconnectCause::ClientRequest);
        if (!*alive) return;
    }
    if (owedEnd_) {
        const DisconnectCause cause = *owedEnd_;
        owedEnd_.reset();
        session_.end(cause);
        if (!*alive) return;
    }
    if (!host_) return;

    ENetEvent event;
    while (*alive && host_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (event.peer != peer_ || link_ != Link::Connecting) break;
                link_ = Link::Open;
                applyPeerTimeouts(peer_, config_.peerTimeouts);
                world_.log().info("room service: connected to " + config_.server.text());
                session_.begin(version_, config_.userId);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::unique_ptr<ENetPacket, void (*)(ENetPacket*)> packet(event.packet, enet_packet_destroy);
                if (event.peer == peer_ && link_ == Link::Open) onReceive(packet->data, packet->dataLength);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                if (event.peer != peer_) break;
                const Link was = link_;
                peer_ = nullptr;
                link_ = Link::Idle;
                // A goodbye we asked for was reported when it was asked for.
                if (was == Link::Closing) break;
                world_.log().warn("room service: the connection to " + config_.server.text() + " was lost");
                session_.end(DisconnectCause::ConnectionLost);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (!*alive) return;

    if (link_ == Link::Connecting && nowMs() >= linkDeadlineMs_) {
        dropLink();
        world_.log().warn("room service: no answer from " + config_.server.text() + " within " +
                          std::to_string(config_.connectTimeoutMs) + " ms");
        session_.end(DisconnectCause::ConnectionLost);
    } else if (link_ == Link::Closing && nowMs() >= linkDeadlineMs_) {
        dropLink();
    }
}

void EnetRoomClient::onReceive(const std::uint8_t* data, std::size_t size) {
    auto message = decodeServerMessage(std::span<const std::uint8_t>(data, size));
    if (!message) {
        refusals_.write(nowMs(), LogLevel::Warn, "malformed",
                        "room service: dropped a malformed message of " + std::to_string(size) +
                            " bytes from the server");
        return;
    }
    session_.deliver(*message);
}

}  // namespace zc::rooms
