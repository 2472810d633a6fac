// A room service that passes everything through to another one and tells its device about
// every event the game has handled.
//
// The game sees only this object as its RoomService; the real client (hub or network) sits
// behind it. Requests go straight through; notices come back through here to the game's
// listener unchanged, and after each OnEvent the watch hears the event's code and sender. The
// tap also says when the game raises an event and when it connects (again), so the device
// knows which of its own events are still on their way back to it.
// Nothing of the game's is altered, so a tapped device plays exactly as an untapped one, unless
// a test or a hostile device sets one of the hooks that withhold or alter events.
#pragma once

#include <cstdint>
#include <functional>

#include "services/rooms/RoomService.h"

namespace zc::devices {

class EventTap : public rooms::RoomService, private rooms::RoomListener {
public:
    using Watch = std::function<void(std::uint8_t code, std::int32_t senderActor)>;

    // inner must outlive the tap.
    explicit EventTap(rooms::RoomService& inner) : inner_(inner) {}
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    Watch afterEvent;
    std::function<void(std::uint8_t code)> onRaise;
    std::function<void()> onConnect;
    // Fault injection, for tests of the simulator's own checks: when it answers true the game
    // is handed the event under a code it ignores, so its table misses that one step while its
    // count of handled events stays right.
    std::function<bool(std::uint8_t code, std::int32_t senderActor)> lose;
    static constexpr std::uint8_t kIgnoredCode = 100;
    // For a hostile device (see Intruder): when holdRaise answers true the game's raise is never
    // sent, and when holdEvent answers true an event never reaches the game (nor the watch).
    std::function<bool(std::uint8_t code, const rooms::Payload& payload)> holdRaise;
    std::function<bool(std::uint8_t code, const rooms::Payload& payload, std::int32_t senderActor)> holdEvent;

    // The service behind the tap: what is raised on it bypasses the game and the hooks.
    rooms::RoomService& inner() { return inner_; }

    void setListener(rooms::RoomListener* listener) override;
    void connect(const std::string& version) override {
        if (onConnect) onConnect();
        inner_.connect(version);
    }
    void disconnect() override { inner_.disconnect(); }
    bool isConnected() const override { return inner_.isConnected(); }
    bool isInRoom() const override { return inner_.isInRoom(); }
    bool isMasterClient() const override { return inner_.isMasterClient(); }
    void setNickname(const std::string& nickname) override { inner_.setNickname(nickname); }
    void setCustomProperty(const std::string& key, const std::string& value) override {
        inner_.setCustomProperty(key, value);
    }
    void joinRandomRoom(int roomSize) override { inner_.joinRandomRoom(roomSize); }
    void createRoom(int roomSize) override { inner_.createRoom(roomSize); }
    void joinOrCreateRoom(const std::string& name, const rooms::RoomOptions& options) override {
        inner_.joinOrCreateRoom(name, options);
    }
    void joinRoom(const std::string& name) override { inner_.joinRoom(name); }
    void leaveRoom(bool mayComeBack) override { inner_.leaveRoom(mayComeBack); }
    void setMasterClient(std::int32_t actorNumber) override { inner_.setMasterClient(actorNumber); }
    std::optional<rooms::RoomInfo> currentRoom() const override { return inner_.currentRoom(); }
    void setRoomOpen(bool open) override { inner_.setRoomOpen(open); }
    void setRoomVisible(bool visible) override { inner_.setRoomVisible(visible); }
    std::int32_t localActorNumber() const override { return inner_.localActorNumber(); }
    std::vector<rooms::PlayerRecord> players() const override { return inner_.players(); }
    void raiseEvent(std::uint8_t code, const rooms::Payload& payload, bool reliable = true) override {
        if (holdRaise && holdRaise(code, payload)) return;
        if (onRaise) onRaise(code);
        inner_.raiseEvent(code, payload, reliable);
    }

private:
    // ---- notices from the inner service, handed on to the game ----
    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnCreateRoomFailed(const std::string& reason) override;
    void OnJoinRandomFailed(const std::string& reason) override;
    void OnJoinRoomFailed(const std::string& reason) override;
    void OnPlayerEnteredRoom(const rooms::PlayerRecord& player) override;
    void OnPlayerLeftRoom(const rooms::PlayerRecord& player) override;
    void OnMasterClientSwitched(const rooms::PlayerRecord& newMaster) override;
    void OnPlayerPropertiesUpdate(const rooms::PlayerRecord& player) override;
    void OnDisconnected(rooms::DisconnectCause cause) override;
    void OnLeftRoom() override;
    void OnEvent(std::uint8_t code, const rooms::Payload& payload, std::int32_t senderActor) override;

    rooms::RoomService& inner_;
    rooms::RoomListener* listener_ = nullptr;
};

}  // namespace zc::devices
