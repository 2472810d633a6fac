// The baseline for the relay benchmark: ENet with no room logic at all.
//
// Peers are grouped in fours by the order they connect; every packet a peer sends is
// forwarded, as it is, to the other three of its group. No decoding, no rooms, no echo to
// the sender (unless asked, for the closed loop, whose clients wait for their own event to
// come back): what is left is the cost of ENet itself, on the room server's socket buffers.
#pragma once

#include <cstdint>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace zc::bench {

class BareRelay {
public:
    // Binds 127.0.0.1 on a free port; check ok().
    explicit BareRelay(int maxPeers, bool echo = false);
    ~BareRelay();
    BareRelay(const BareRelay&) = delete;
    BareRelay& operator=(const BareRelay&) = delete;

    bool ok() const { return host_ != nullptr; }
    std::uint16_t port() const;
    void poll(int timeoutMs);

private:
    _ENetHost* host_ = nullptr;
    bool echo_ = false;
    std::vector<_ENetPeer*> slots_;  // connection order; group g is slots 4g..4g+3
};

}  // namespace zc::bench
