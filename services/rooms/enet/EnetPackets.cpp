#include "services/rooms/enet/EnetPackets.h"

#include <enet/enet.h>

namespace zc::rooms {

namespace {

// Room messages are small and the owner drains its host every poll, so a peer never needs
// more than a handful of messages waiting. Beyond this ENet stops acknowledging that peer's
// packets, which makes a flooding sender wait instead of growing the server's memory.
constexpr std::size_t kMaxWaitingBytesPerPeer = 8 * limits::kMaxMessageBytes;
// Thousands of peers answering at once overflow ENet's 256 KiB socket buffers, and every
// datagram lost there costs its sender a retransmission time-out.
constexpr int kServerSocketBufferBytes = 4 * 1024 * 1024;

}  // namespace

void configureRoomHost(ENetHost* host) {
    host->maximumPacketSize = limits::kMaxMessageBytes;
    host->maximumWaitingData = kMaxWaitingBytesPerPeer;
}

void configureServerSocket(ENetHost* host) {
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBufferBytes);
}

void applyPeerTimeouts(ENetPeer* peer, const PeerTimeouts& t) {
    enet_peer_timeout(peer, t.retryLimit, t.minimumMs, t.maximumMs);
}

SendResult sendMessageBytes(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > limits::kMaxMessageBytes) return SendResult::Invalid;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return SendResult::Failed;
    if (enet_peer_send(peer, kEnetChannel, packet) != 0) {
        // A refused packet is still ours.
        enet_packet_destroy(packet);
        return SendResult::Failed;
    }
    return SendResult::Sent;
}

std::string peerAddressText(const ENetPeer* peer) {
    char ip[64] = "?";
    enet_address_get_host_ip(&peer->address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(peer->address.port);
}

}  // namespace zc::rooms
