// The room service's messages and their wire format.
//
// Clients send ClientMessages, the server answers with ServerMessages; both the network
// transport and the in-process hub carry exactly these. On the wire every message is
//
//     u8 protocol version (kProtocolVersion) | u8 message kind | body
//
// with little-endian integers, strings as u16 byte length + UTF-8 bytes, integer arrays as
// u16 count + i32 items, and a payload as u8 PayloadKind + its value. Every length is bounded
// (the limits below) and a message must be consumed exactly: anything truncated, oversized,
// of an unknown kind or version, or with bytes left over fails to decode.
//
// The kind is the message's position in ClientMessage or ServerMessage; bodies hold the
// fields in declaration order. Further encodings: bool as u8 0 or 1 (anything else fails),
// an optional flag (SetRoomFlags) as u8 0, 1 or 2 for "leave as it is", lists of players and
// of properties as u16 count + items, a player as actor i32 + nickname + properties (key,
// value strings), a room as name + maxPlayers i32 + isOpen + isVisible, Failure as its u8.
// Protocol.cpp spells out every body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "services/rooms/RoomService.h"

namespace zc::rooms {

inline constexpr std::uint8_t kProtocolVersion = 1;

namespace limits {
inline constexpr std::size_t kVersionBytes = 64;
inline constexpr std::size_t kUserIdBytes = 64;
inline constexpr std::size_t kNicknameBytes = 64;
inline constexpr std::size_t kPropertyKeyBytes = 32;
inline constexpr std::size_t kPropertyValueBytes = 256;
inline constexpr std::size_t kPropertiesPerPlayer = 8;
inline constexpr std::size_t kRoomNameBytes = 32;
inline constexpr std::size_t kReasonBytes = 128;
inline constexpr std::size_t kEventStringBytes = 512;  // chat texts are capped well below this
inline constexpr std::size_t kEventArrayItems = 256;   // the largest game payload is 108 card ids
inline constexpr std::size_t kPlayersPerRoomMessage = 64;
inline constexpr std::size_t kMaxMessageBytes = 32 * 1024;
}  // namespace limits

struct PlayerData {
    std::int32_t actorNumber = 0;
    std::string nickname;
    std::vector<std::pair<std::string, std::string>> properties;
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

struct RoomData {
    std::string name;
    std::int32_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    friend bool operator==(const RoomData&, const RoomData&) = default;
};

// ---- client to server ----
namespace client {
struct Hello {  // first message of a connection
    std::string version;
    std::string userId;  // stable per installation; decides who created a room
    std::string nickname;
    friend bool operator==(const Hello&, const Hello&) = default;
};
struct SetNickname {
    std::string nickname;
    friend bool operator==(const SetNickname&, const SetNickname&) = default;
};
struct SetProperty {
    std::string key, value;
    friend bool operator==(const SetProperty&, const SetProperty&) = default;
};
struct JoinRandom {
    std::int32_t roomSize = 0;
    friend bool operator==(const JoinRandom&, const JoinRandom&) = default;
};
struct CreateRoom {
    std::int32_t roomSize = 0;
    friend bool operator==(const CreateRoom&, const CreateRoom&) = default;
};
struct JoinOrCreate {
    std::string name;
    bool isVisible = true, isOpen = true;
    std::int32_t maxPlayers = 0;
    std::int32_t emptyRoomTtlMs = 0;
    friend bool operator==(const JoinOrCreate&, const JoinOrCreate&) = default;
};
struct JoinRoom {
    std::string name;
    friend bool operator==(const JoinRoom&, const JoinRoom&) = default;
};
struct LeaveRoom {
    bool mayComeBack = false;
    friend bool operator==(const LeaveRoom&, const LeaveRoom&) = default;
};
struct SetMaster {
    std::int32_t actorNumber = 0;
    friend bool operator==(const SetMaster&, const SetMaster&) = default;
};
struct SetRoomFlags {
    std::optional<bool> isOpen, isVisible;
    friend bool operator==(const SetRoomFlags&, const SetRoomFlags&) = default;
};
struct RaiseEvent {
    std::uint8_t code = 0;
    Payload payload;
    friend bool operator==(const RaiseEvent&, const RaiseEvent&) = default;
};
}  // namespace client

using ClientMessage =
    std::variant<client::Hello, client::SetNickname, client::SetProperty, client::JoinRandom,
                 client::CreateRoom, client::JoinOrCreate, client::JoinRoom, client::LeaveRoom,
                 client::SetMaster, client::SetRoomFlags, client::RaiseEvent>;

// ---- server to client ----
namespace server {
struct Welcome {  // the connection is ready: "connected to master"
    friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct Refused {  // the server will close this connection
    std::string reason;
    friend bool operator==(const Refused&, const Refused&) = default;
};
struct JoinedRoom {
    RoomData room;
    std::int32_t localActor = 0;
    std::int32_t masterActor = 0;
    std::vector<PlayerData> players;  // actor-number order, the local player included
    friend bool operator==(const JoinedRoom&, const JoinedRoom&) = default;
};
enum class Failure : std::uint8_t { CreateFailed = 0, JoinRandomFailed = 1, JoinFailed = 2 };
struct JoinFailure {
    Failure which = Failure::JoinFailed;
    std::string reason;
    friend bool operator==(const JoinFailure&, const JoinFailure&) = default;
};
struct PlayerEntered {
    PlayerData player;
    friend bool operator==(const PlayerEntered&, const PlayerEntered&) = default;
};
struct PlayerLeft {
    std::int32_t actorNumber = 0;
    friend bool operator==(const PlayerLeft&, const PlayerLeft&) = default;
};
struct MasterChanged {
    std::int32_t actorNumber = 0;
    friend bool operator==(const MasterChanged&, const MasterChanged&) = default;
};
struct PlayerUpdated {
    PlayerData player;
    friend bool operator==(const PlayerUpdated&, const PlayerUpdated&) = default;
};
struct RoomUpdated {
    RoomData room;
    friend bool operator==(const RoomUpdated&, const RoomUpdated&) = default;
};
struct LeftRoom {
    friend bool operator==(const LeftRoom&, const LeftRoom&) = default;
};
struct Event {
    std::uint8_t code = 0;
    Payload payload;
    std::int32_t senderActor = 0;  // stamped by the server
    friend bool operator==(const Event&, const Event&) = default;
};
}  // namespace server

using ServerMessage =
    std::variant<server::Welcome, server::Refused, server::JoinedRoom, server::JoinFailure,
                 server::PlayerEntered, server::PlayerLeft, server::MasterChanged, server::PlayerUpdated,
                 server::RoomUpdated, server::LeftRoom, server::Event>;

// Empty when the message is beyond the limits (a text too long or not UTF-8, too many items,
// more than kMaxMessageBytes in all): such a message could not be decoded, so it is not sent.
std::vector<std::uint8_t> encode(const ClientMessage& message);
std::vector<std::uint8_t> encode(const ServerMessage& message);
// Nothing when the bytes are not exactly one well-formed message within the limits.
std::optional<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> bytes);
std::optional<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> bytes);

}  // namespace zc::rooms
