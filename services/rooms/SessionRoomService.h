// The part of a room service that is the same whatever carries its messages.
//
// Every operation and every question goes to the device's ClientSession (the local view of
// the room); the network client and the hub client derive from this and add only connecting
// and carrying messages both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/rooms/ClientSession.h"
#include "services/rooms/RoomService.h"

namespace zc::rooms {

class SessionRoomService : public RoomService {
public:
    void setListener(RoomListener* listener) override { session_.setListener(listener); }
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

    // Every event travels reliably: both carriers deliver in order and never drop.
    void raiseEvent(std::uint8_t code, const Payload& payload, bool reliable = true) override {
        (void)reliable;
        session_.raiseEvent(code, payload);
    }

    const ClientSession& session() const { return session_; }

protected:
    SessionRoomService(ClientSession::SendToServer sendToServer, Log& log)
        : session_(std::move(sendToServer), log) {}

    ClientSession session_;
};

}  // namespace zc::rooms
