// The realtime room service as one device sees it.
//
// Devices connect under a version string and meet only devices of the same version. They
// enter named rooms; one member is the room's master client; members raise custom events that
// reach every member of the room, the sender included, exactly once and in one order shared by
// the whole room (the server's order). Each device has one RoomService object; its answers and
// notices arrive on the World's thread, during tick, through the RoomListener.
//
// Implementations: the network client (EnetRoomClient, talking to zento-roomd) and the
// in-process hub client (HubRoomClient) used by tests and the simulator. Both share the room
// rules in RoomLogic.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zc::rooms {

// What an event carries: nothing, one 32-bit integer, an array of them, a string or a byte.
struct NoPayload {
    friend bool operator==(NoPayload, NoPayload) = default;
};
using Payload = std::variant<NoPayload, std::int32_t, std::vector<std::int32_t>, std::string, std::uint8_t>;

enum class PayloadKind : std::uint8_t { None = 0, Int = 1, IntArray = 2, String = 3, Byte = 4 };
inline PayloadKind kindOf(const Payload& p) {
    return PayloadKind(p.index());
}

struct PlayerRecord {
    std::int32_t actorNumber = 0;
    std::string nickname;
    std::map<std::string, std::string> properties;  // custom properties, e.g. "pic"
    bool isLocal = false;
    bool isMaster = false;
    friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;  // 0: no limit
    bool isOpen = true;
    bool isVisible = true;
};

struct RoomOptions {
    bool isVisible = true;
    bool isOpen = true;
    int maxPlayers = 0;               // 0: no limit
    std::int32_t emptyRoomTtlMs = 0;  // how long a room outlives its last player
};

enum class DisconnectCause { ClientRequest, ConnectionLost, ServerRefused, VersionRefused };

// Why a join by name failed: the reason OnJoinRoomFailed hears, worded once for the server, the
// hub and the game that tells its player what happened.
namespace join_failure {
inline constexpr std::string_view kNoSuchRoom = "no such room";
inline constexpr std::string_view kRoomClosed = "room closed";  // its match has begun
inline constexpr std::string_view kRoomFull = "room full";
}  // namespace join_failure

// Every notice has an empty default, so a listener overrides only what it needs.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(const std::string& reason) { (void)reason; }
    virtual void OnJoinRandomFailed(const std::string& reason) { (void)reason; }
    virtual void OnJoinRoomFailed(const std::string& reason) { (void)reason; }
    virtual void OnPlayerEnteredRoom(const PlayerRecord& player) { (void)player; }
    virtual void OnPlayerLeftRoom(const PlayerRecord& player) { (void)player; }
    virtual void OnMasterClientSwitched(const PlayerRecord& newMaster) { (void)newMaster; }
    virtual void OnPlayerPropertiesUpdate(const PlayerRecord& player) { (void)player; }
    virtual void OnDisconnected(DisconnectCause cause) { (void)cause; }
    virtual void OnLeftRoom() {}
    virtual void OnEvent(std::uint8_t code, const Payload& payload, std::int32_t senderActor) {
        (void)code, (void)payload, (void)senderActor;
    }
};

class RoomService {
public:
    virtual ~RoomService() = default;

    // The listener is not owned; null unsubscribes.
    virtual void setListener(RoomListener* listener) = 0;

    virtual void connect(const std::string& version) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual bool isInRoom() const = 0;
    virtual bool isMasterClient() const = 0;

    virtual void setNickname(const std::string& nickname) = 0;
    virtual void setCustomProperty(const std::string& key, const std::string& value) = 0;

    virtual void joinRandomRoom(int roomSize) = 0;
    // A room with a name the server chooses; visible and open; the creator is master.
    virtual void createRoom(int roomSize) = 0;
    virtual void joinOrCreateRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual void joinRoom(const std::string& name) = 0;
    virtual void leaveRoom(bool mayComeBack) = 0;

    // Asks for the master role for the local player; granted to the current master's request
    // or to the room's creator (by user identity), refused and logged otherwise.
    virtual void setMasterClient(std::int32_t actorNumber) = 0;

    virtual std::optional<RoomInfo> currentRoom() const = 0;
    virtual void setRoomOpen(bool open) = 0;
    virtual void setRoomVisible(bool visible) = 0;

    virtual std::int32_t localActorNumber() const = 0;  // 0 outside a room
    // Everyone in the room, the local player included, in actor-number order.
    virtual std::vector<PlayerRecord> players() const = 0;

    virtual void raiseEvent(std::uint8_t code, const Payload& payload, bool reliable = true) = 0;
};

}  // namespace zc::rooms
