// How the room service rides on ENet: shared by the server, the client, the tests and the
// relay benchmark.
//
// One channel, reliable and sequenced, one ClientMessage or ServerMessage (see Protocol.h)
// per packet:
//
//     ENet packet on channel 0, ENET_PACKET_FLAG_RELIABLE
//     +-----------------------------------------------+
//     | one encoded message, 2..kMaxMessageBytes bytes |
//     +-----------------------------------------------+
//
// ENet drops a packet larger than the receiver's maximumPacketSize without acknowledging it,
// which stalls that whole peer until it times out. So both ends set the same limit (the
// protocol's own) and every sender checks a message against it before handing it to ENet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "services/rooms/Protocol.h"

struct _ENetHost;
struct _ENetPeer;

namespace zc::rooms {

inline constexpr std::uint8_t kEnetChannel = 0;
inline constexpr std::size_t kEnetChannelCount = 1;
inline constexpr std::uint16_t kDefaultRoomPort = 47700;
// ENet numbers peers in 12 bits, so one host holds at most 4095 connections.
inline constexpr int kMaxEnetPeers = 4095;

// How long ENet keeps a peer that acknowledges nothing. ENet cannot tell a silent device (a
// stalled frame loop, a suspended laptop, a phone in the background) from a dropped link:
// both just stop acknowledging. It gives up on such a peer once its reliable retries have
// backed off retryLimit-fold (each retry waits twice as long as the one before, starting
// from about one round trip) *and* minimumMs have passed since the oldest unacknowledged
// packet, or after maximumMs whatever the retries. So a dropped link is noticed after 10 s
// on a fast network, later on a slow one where the back-off itself takes longer, and never
// later than 60 s: the longest a silent (backgrounded) device is promised to stay in its
// room.
struct PeerTimeouts {
    std::uint32_t retryLimit = 0;  // 0: ENet's default, 32
    std::uint32_t minimumMs = 10000;
    std::uint32_t maximumMs = 60000;
};

// Packet size limit and per-peer buffering of a room-service host, server or client.
void configureRoomHost(_ENetHost* host);
void applyPeerTimeouts(_ENetPeer* peer, const PeerTimeouts& timeouts);
// The socket buffers of a host that serves thousands of peers (the kernel may grant less).
void configureServerSocket(_ENetHost* host);

// Invalid: no bytes (encode() gives none for a message beyond the limits) or too many.
enum class SendResult { Sent, Invalid, Failed };
// Queues one encoded message as a reliable packet; the packet is destroyed here if ENet
// refuses it.
SendResult sendMessageBytes(_ENetPeer* peer, std::span<const std::uint8_t> bytes);

// "1.2.3.4:5678", for log lines.
std::string peerAddressText(const _ENetPeer* peer);

}  // namespace zc::rooms
