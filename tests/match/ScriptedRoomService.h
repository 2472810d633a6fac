// A room service for one device whose room the test writes by hand.
//
// It answers connect and the join requests with their notices on the next tick (through
// World::post, like a real service's answers), holds a configurable list of the other people
// in the room and who of them is master, records every event the device raises and every
// request it makes, and lets the test deliver any event from any sender. By default the
// device's own events come back to it in the order raised, as the real service does, so the
// device applies its own plays; the test's deliveries and the loopback share one queue.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/rooms/RoomService.h"

namespace zc {
class World;
}

namespace zc::testing {

struct RaisedEvent {
    std::uint8_t code = 0;
    rooms::Payload payload;
    double time = 0;  // World time when it was raised
};

class ScriptedRoomService : public rooms::RoomService {
public:
    explicit ScriptedRoomService(World& world);

    // ---- the room, as the test sets it up (before the device joins) ----
    std::int32_t localActor = 1;
    std::vector<rooms::PlayerRecord> others;  // the other people already in the room
    std::int32_t masterActor = 2;
    // Join requests by name fail with this reason (a code that names no room).
    std::optional<std::string> joinRoomFails;
    // Echo the device's own events back to it.
    bool loopback = true;

    // ---- what the device did ----
    std::vector<RaisedEvent> raised;
    std::vector<std::string> requests;  // "connect zento", "joinRoom 4321", "setRoomOpen 0", ...
    std::optional<bool> roomOpen;
    std::optional<bool> roomVisible;

    // ---- the test's side ----
    // Queues an event from `sender`; it reaches the device at the start of its next tick.
    void deliver(std::uint8_t code, const rooms::Payload& payload, std::int32_t sender);
    // A person arriving: OnPlayerEnteredRoom on the next tick.
    void addPlayer(rooms::PlayerRecord player);

    // ---- rooms::RoomService ----
    void setListener(rooms::RoomListener* listener) override { listener_ = listener; }
    void connect(const std::string& version) override;
    void disconnect() override;
    bool isConnected() const override { return connected_; }
    bool isInRoom() const override { return inRoom_; }
    bool isMasterClient() const override { return inRoom_ && masterActor == localActor; }
    void setNickname(const std::string& nickname) override { nickname_ = nickname; }
    void setCustomProperty(const std::string& key, const std::string& value) override;
    void joinRandomRoom(int roomSize) override;
    void createRoom(int roomSize) override;
    void joinOrCreateRoom(const std::string& name, const rooms::RoomOptions& options) override;
    void joinRoom(const std::string& name) override;
    void leaveRoom(bool mayComeBack) override;
    void setMasterClient(std::int32_t actorNumber) override;
    std::optional<rooms::RoomInfo> currentRoom() const override;
    void setRoomOpen(bool open) override;
    void setRoomVisible(bool visible) override;
    std::int32_t localActorNumber() const override { return inRoom_ ? localActor : 0; }
    std::vector<rooms::PlayerRecord> players() const override;
    void raiseEvent(std::uint8_t code, const rooms::Payload& payload, bool reliable = true) override;

private:
    void enterRoom(const std::string& name, int maxPlayers);

    World& world_;
    rooms::RoomListener* listener_ = nullptr;
    bool connected_ = false;
    bool inRoom_ = false;
    std::string roomName_;
    int roomMaxPlayers_ = 0;
    std::string nickname_;
    std::map<std::string, std::string> properties_;
};

}  // namespace zc::testing
