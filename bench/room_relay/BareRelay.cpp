#include "bench/room_relay/BareRelay.h"

#include <enet/enet.h>

#include "services/rooms/enet/EnetPackets.h"

namespace zc::bench {

namespace {
constexpr std::size_t kGroupSize = 4;
}

BareRelay::BareRelay(int maxPeers, bool echo) : echo_(echo) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    host_ = enet_host_create(&address, std::size_t(maxPeers), rooms::kEnetChannelCount, 0, 0);
    if (!host_) return;
    rooms::configureRoomHost(host_);
    // The room server's socket buffers: with ENet's own 256 KiB the bare relay drops datagrams
    // under load and measures retransmission time-outs, not ENet.
    rooms::configureServerSocket(host_);
}

BareRelay::~BareRelay() {
    if (host_) enet_host_destroy(host_);
}

std::uint16_t BareRelay::port() const {
    return host_->address.port;
}

void BareRelay::poll(int timeoutMs) {
    ENetEvent event;
    int wait = timeoutMs;
    // The last call, the one that finds no event, has been through the socket and sent all
    // that was queued: no flush is needed (the room server does the same).
    while (enet_host_service(host_, &event, enet_uint32(wait)) > 0) {
        wait = 0;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            event.peer->data = reinterpret_cast<void*>(slots_.size());
            slots_.push_back(event.peer);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            slots_[reinterpret_cast<std::size_t>(event.peer->data)] = nullptr;
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const std::size_t slot = reinterpret_cast<std::size_t>(event.peer->data);
            const std::size_t first = slot - slot % kGroupSize;
            // One packet, shared by reference count: ENet frees it once the last peer has it.
            for (std::size_t i = first; i < first + kGroupSize && i < slots_.size(); ++i)
                if ((i != slot || echo_) && slots_[i])
                    enet_peer_send(slots_[i], rooms::kEnetChannel, event.packet);
            if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
        }
    }
}

}  // namespace zc::bench
