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

#include "services/rooms/RoomHub.h"
#include "services/rooms/RoomService.h"
#include "services/rooms/SessionRoomService.h"

namespace zc {
class World;
}

namespace zc::rooms {

class HubRoomClient : public SessionRoomService {
public:
    // userId: the stable identity of the installation (see userIdentity()).
    HubRoomClient(RoomHub& hub, World& world, std::string userId);
    ~HubRoomClient() override;
    HubRoomClient(const HubRoomClient&) = delete;
    HubRoomClient& operator=(const HubRoomClient&) = delete;

    // A version string that is empty or too long is refused here, with
    // OnDisconnected(VersionRefused) on the next tick.
    void connect(const std::string& version) override;
    // OnDisconnected(ClientRequest) follows on the next tick.
    void disconnect() override;
    const std::string& userId() const { return userId_; }

private:
    void sendToHub(const ClientMessage& message);
    void poll();

    RoomHub& hub_;
    World& world_;
    std::string userId_;
    std::string pollerName_;
    std::optional<RoomHub::LinkId> link_;
    std::optional<DisconnectCause> pendingNotice_;  // a local end, told on the next tick
};

}  // namespace zc::rooms
