// The client side of one room-service connection, shared by every transport.
//
// A transport (the in-process hub client, the ENet client) owns the connection; this class
// owns what the device knows about it: whether it is connected to the master server, the
// room it is in, the players there with the local one and the master marked, and the local
// nickname and custom properties, which outlive rooms and connections. It turns RoomService
// operations into ClientMessages through sendToServer, and turns the ServerMessages the
// transport hands to deliver() into view updates followed by listener notices. The transport
// calls deliver() only on the World's thread during its tick, so notices never arrive inside a
// RoomService call.
//
// After LeftRoom the listener hears OnLeftRoom and then OnConnectedToMaster again: the device
// is back on the master server and may enter another room, and a game that enters rooms from
// that notice needs to hear it again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/rooms/Protocol.h"
#include "services/rooms/RoomService.h"
#include "services/rooms/UserIdentity.h"

namespace zc {
class Log;
}

namespace zc::rooms {

class ClientSession {
public:
    using SendToServer = std::function<void(const ClientMessage&)>;

    enum class Phase {
        Offline,    // no connection
        Opening,    // the transport is opening one
        Greeting,   // Hello sent, Welcome not yet here
        Connected,  // on the master server (and maybe in a room)
    };

    ClientSession(SendToServer sendToServer, Log& log);

    // The listener is not owned; null unsubscribes.
    void setListener(RoomListener* listener) { listener_ = listener; }
    RoomListener* listener() const { return listener_; }

    // ---- driven by the transport ----
    // The transport starts opening a connection (so a failure to open is reported by end()).
    void opening();
    // The connection is open: sends Hello (version, userId, the nickname so far), then every
    // custom property set so far.
    void begin(const std::string& version, const std::string& userId);
    // One message from the server: updates the view, then tells the listener.
    void deliver(const ServerMessage& message);
    // The connection is gone: forgets the session and its room, then tells the listener
    // OnDisconnected(cause) - unless it was already offline (a Refused ends the session
    // itself, and a transport's close after that adds nothing).
    void end(DisconnectCause cause);
    // Forgets the session and its room without a notice; true when it was not offline. For a
    // disconnect the device asked for: the transport tells the listener on its next tick.
    bool reset();

    // ---- the view ----
    Phase phase() const { return phase_; }
    bool isConnected() const { return phase_ == Phase::Connected; }
    bool isInRoom() const { return room_.has_value(); }
    bool isMasterClient() const { return room_ && masterActor_ != 0 && masterActor_ == localActor_; }
    std::optional<RoomInfo> currentRoom() const;
    std::int32_t localActorNumber() const { return room_ ? localActor_ : 0; }
    std::int32_t masterActorNumber() const { return room_ ? masterActor_ : 0; }
    // Everyone in the room, the local player included, in actor-number order.
    std::vector<PlayerRecord> players() const;
    std::optional<PlayerRecord> player(std::int32_t actorNumber) const;
    const std::string& nickname() const { return nickname_; }
    const std::map<std::string, std::string>& customProperties() const { return properties_; }
    const std::string& version() const { return version_; }

    // ---- RoomService operations ----
    // Nickname and properties are kept locally at once and sent when connected; a nickname is
    // shortened to the protocol's limit, a property beyond the limits is refused and logged.
    // The room operations need a connection (and raiseEvent a room); without one they are
    // logged and dropped.
    void setNickname(const std::string& nickname);
    void setCustomProperty(const std::string& key, const std::string& value);
    void joinRandomRoom(int roomSize);
    void createRoom(int roomSize);
    void joinOrCreateRoom(const std::string& name, const RoomOptions& options);
    void joinRoom(const std::string& name);
    void leaveRoom(bool mayComeBack);
    void setMasterClient(std::int32_t actorNumber);
    void setRoomOpen(bool open);
    void setRoomVisible(bool visible);
    void raiseEvent(std::uint8_t code, const Payload& payload);

private:
    bool requireConnected(const char* operation);
    bool requireRoom(const char* operation);
    void send(const ClientMessage& message);
    void forget();
    PlayerRecord record(const PlayerData& data) const;

    void on(const server::Welcome&);
    void on(const server::Refused& m);
    void on(const server::JoinedRoom& m);
    void on(const server::JoinFailure& m);
    void on(const server::PlayerEntered& m);
    void on(const server::PlayerLeft& m);
    void on(const server::MasterChanged& m);
    void on(const server::PlayerUpdated& m);
    void on(const server::RoomUpdated& m);
    void on(const server::LeftRoom&);
    void on(const server::Event& m);

    SendToServer sendToServer_;
    Log& log_;
    RoomListener* listener_ = nullptr;

    Phase phase_ = Phase::Offline;
    std::string version_;
    std::string nickname_;
    std::map<std::string, std::string> properties_;

    std::optional<RoomData> room_;
    std::int32_t localActor_ = 0;
    std::int32_t masterActor_ = 0;
    std::map<std::int32_t, PlayerData> players_;  // by actor number
};

}  // namespace zc::rooms
