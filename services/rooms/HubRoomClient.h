// A device's room service on the in-process hub.
//
// Implements RoomService over a RoomHub: requests are encoded and handed to the hub at once;
// answers are taken from the hub by a frame poller of the device's World and delivered to the
// listener there, during the tick. The view of the room (ClientSession) is the one the network
// client uses too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/rooms/ClientSession.h"
#include "services/rooms/RoomHub.h"
#include "services/rooms/RoomService.h"

namespace zc {
class World;
}

namespace zc::rooms {

class HubRoomClient : public RoomService {
public:
    // userId: the stable identity of the installation (see userIdentity()).
    HubRoomClient(RoomHub& hub, World& world, std::string userId);
    ~HubRoomClient() override;
    HubRoomClient(const HubRoomClient&) = delete;
    HubRoomClient& operator=(const HubRoomClient&) = delete;

    void setListener(RoomListener* listener) override { session_.setListener(listener); }

    // A version string that is empty or too long is refused here, with
    // OnDisconnected(VersionRefused) on the next tick.
    void connect(const std::string& version) override;
    // OnDisconnected(ClientRequest) follows on the next tick.
    void disconnect() override;
    bool isConnected() const override { return session_.isConnected(); }
    bool isInRoom() const override { return session_.isInRoom(); }
    bool isMasterClient() const override { return session_.isMasterClient(); }

    void setNickname(const std::string& nickname) override { session_.setNickname(nickname); }
    void setCustomProperty(const std::string& key, const std::string& value) override {
        session_.setCustomProperty(key, value);
    }

    void joinRandomRoom(int roomSize) override { session_.joinRandomRoom(roomSize); }
    void createRoom(int roomSize) override { session_.createRoom(roomSize); }
    void joinOrCreateRoom(const std::string& name, const RoomOptions& options) override {
        session_.joinOrCreateRoom(name, options);
    }
    void joinRoom(const std::string& name) override { session_.joinRoom(name); }
    void leaveRoom(bool mayComeBack) override { session_.leaveRoom(mayComeBack); }
    void setMasterClient(std::int32_t actorNumber) override { session_.setMasterClient(actorNumber); }

    std::optional<RoomInfo> currentRoom() const override { return session_.currentRoom(); }
    void setRoomOpen(bool open) override { session_.setRoomOpen(open); }
    void setRoomVisible(bool visible) override { session_.setRoomVisible(visible); }

    std::int32_t localActorNumber() const override { return session_.localActorNumber(); }
    std::vector<PlayerRecord> players() const override { return session_.players(); }

    // Every event is reliable on the hub.
    void raiseEvent(std::uint8_t code, const Payload& payload, bool reliable = true) override {
        (void)reliable;
        session_.raiseEvent(code, payload);
    }

    const std::string& userId() const { return userId_; }
    const ClientSession& session() const { return session_; }

private:
    void sendToHub(const ClientMessage& message);
    void poll();

    RoomHub& hub_;
    World& world_;
    std::string userId_;
    std::string pollerName_;
    ClientSession session_;
    std::optional<RoomHub::LinkId> link_;
    std::optional<DisconnectCause> pendingNotice_;  // a local end, told on the next tick
};

}  // namespace zc::rooms
