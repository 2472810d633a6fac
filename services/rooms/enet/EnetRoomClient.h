// The room service over the network: one device's connection to a room server (zento-roomd,
// or the one the game runs in-process, see RoomConnector.h).
//
// A ClientSession keeps the device's view of rooms and players and speaks the protocol; this
// class only carries its messages over one ENet connection and reports how that connection
// ends. It is polled by a frame poller of its World, so every notice arrives on the World's
// thread during tick(), never inside a RoomService call.
//
// The connection, from connect() on:
//
//   connecting --CONNECT--> open (Hello sent) --Welcome--> connected to master
//       |                      |
//       | no CONNECT within    | link lost or server gone --> OnDisconnected(ConnectionLost)
//       | connectTimeoutMs     | a Refused from the server --> OnDisconnected(ServerRefused)
//       v
//   OnDisconnected(ConnectionLost)
//
// disconnect() says goodbye (queued messages still go first) and reports
// OnDisconnected(ClientRequest) on the next tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/rooms/RateLimitedLog.h"
#include "services/rooms/RoomService.h"
#include "services/rooms/SessionRoomService.h"
#include "services/rooms/enet/EnetLibrary.h"
#include "services/rooms/enet/EnetPackets.h"
#include "services/rooms/enet/HostPort.h"

namespace zc {
class World;
}

namespace zc::rooms {

struct EnetClientConfig {
    HostPort server{"127.0.0.1", kDefaultRoomPort};
    // ENet itself would keep trying a closed port for about 30 s without a word.
    int connectTimeoutMs = 5000;
    // How long a server that acknowledges nothing is waited for; see PeerTimeouts.
    PeerTimeouts peerTimeouts;
    // The installation's stable identity; empty: userIdentity() of the World's preferences.
    std::string userId;
    // Runs at the start of every connect(); the embedded default starts its in-process server
    // here when nobody serves the address yet.
    std::function<void()> beforeConnect;
};

class EnetRoomClient : public SessionRoomService {
public:
    EnetRoomClient(World& world, EnetClientConfig config);
    // Says goodbye to the server at once, without waiting.
    ~EnetRoomClient() override;
    EnetRoomClient(const EnetRoomClient&) = delete;
    EnetRoomClient& operator=(const EnetRoomClient&) = delete;

    // A version string that is empty or too long is refused here, with
    // OnDisconnected(VersionRefused) on the next tick.
    void connect(const std::string& version) override;
    void disconnect() override;
    const EnetClientConfig& config() const { return config_; }

    // Test control: the link fails as a pulled cable would. The ENet peer is forgotten without a
    // word to the server, which notices only when the peer's time-out runs out; this client
    // reports OnDisconnected(ConnectionLost) on its next poll. Nothing happens when no link is
    // up or being set up.
    void dropLinkForTest();

    // What the frame poller runs: carries messages both ways and reports how the connection
    // ends. Never call it from inside one of this client's own notices.
    void poll();

private:
    enum class Link { Idle, Connecting, Open, Closing };

    std::int64_t nowMs() const;
    // Starts the ENet connection; false (and the reason logged) when it cannot even start.
    bool openLink();
    // Forgets the ENet peer without a word to the server.
    void dropLink();
    void sendToServer(const ClientMessage& message);
    void onReceive(const std::uint8_t* data, std::size_t size);

    World& world_;
    EnetClientConfig config_;
    EnetLibrary library_;
    RateLimitedLog refusals_;
    std::string pollerName_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    Link link_ = Link::Idle;
    std::int64_t linkDeadlineMs_ = 0;  // connecting: give up; closing: stop waiting for the goodbye
    std::string version_;
    // Notices owed to the listener, given on the next poll rather than inside a call.
    std::optional<DisconnectCause> owedEnd_;
    bool owedClientRequest_ = false;
};

}  // namespace zc::rooms
