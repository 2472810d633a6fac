// Who may start a connection to the room server, decided at the door before ENet gives the
// request a peer slot.
//
// An ENet handshake costs the requester one datagram and the server a slot: the server answers
// a CONNECT with a VERIFY_CONNECT and holds the slot (state ACKNOWLEDGING_CONNECT) until the
// requester acknowledges it, which a hostile one never does. ENet itself keeps such a half-open
// slot until its resends of VERIFY_CONNECT give up, many seconds later, so one address sending
// a few thousand requests every few seconds held every slot of the server. Three rules keep
// the slots for everyone:
//
//   * one source address holds at most maxPerAddress connections, open or in their handshake
//     (ENet's duplicatePeers enforces the same bound as a backstop);
//   * at most maxHandshaking connections are in their handshake at once. When that many are,
//     or no slot is free at all, a request from an address that holds fewer half-open slots
//     than the busiest address displaces that address's oldest handshake; a request from the
//     busiest address itself is refused. So a flood from one address never keeps a request
//     from anywhere else out;
//   * a handshake not completed within handshakeTimeoutMs is dropped and its slot freed.
//
// ENet's intercept hook sees every datagram before ENet does, with no pointer of ours: the
// admission of the host being serviced on this thread is found through a Servicing scope that
// the owner opens around every enet_host_service call.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "services/rooms/RateLimitedLog.h"

struct _ENetHost;
struct _ENetEvent;

namespace zc::rooms {

struct AdmissionLimits {
    // Generous, so that zento-sim's hundreds of devices on loopback and a crowd behind one NAT
    // fit, yet one address never holds more than a quarter of a full-size server's slots. A
    // server facing the internet may well tighten it.
    int maxPerAddress = 1024;
    // A handshake takes one round trip, so honest clients hardly ever have this many under way.
    int maxHandshaking = 256;
    // On the server's clock. Long enough for a VERIFY_CONNECT lost twice on its way (ENet
    // resends it after 0.5 and 1.5 s), and shorter than the game's own 5 s wait for a link.
    int handshakeTimeoutMs = 3000;
};

struct AdmissionStats {
    std::size_t handshaking = 0;          // connections in their handshake now
    std::uint64_t refusedRequests = 0;    // connection requests turned away at the door
    std::uint64_t droppedHandshakes = 0;  // handshakes timed out or displaced
};

class ConnectionAdmission {
public:
    // Installs the intercept on the host, which must outlive this object's use of it.
    ConnectionAdmission(_ENetHost* host, const AdmissionLimits& limits, RateLimitedLog& log);
    ConnectionAdmission(const ConnectionAdmission&) = delete;
    ConnectionAdmission& operator=(const ConnectionAdmission&) = delete;

    // Open while the host is serviced; nowMs stamps the log lines written meanwhile.
    class Servicing {
    public:
        Servicing(ConnectionAdmission& admission, std::int64_t nowMs);
        ~Servicing();
        Servicing(const Servicing&) = delete;
        Servicing& operator=(const Servicing&) = delete;

    private:
        ConnectionAdmission* previous_;
    };

    // Called for every datagram the host reads inside a Servicing scope, before the door looks
    // at it. It must leave the datagram alone (ENet handles it next).
    void setOnDatagram(std::function<void()> hook) { onDatagram_ = std::move(hook); }

    // Notes the handshakes that began since the last sweep and drops those over their time.
    // Called once per poll; passes over the slots only when a connection request has come
    // in since the last pass or a handshake it knows of may be over its time.
    void sweep(std::int64_t nowMs);

    AdmissionStats stats() const;

private:
    // What the sweep knows of one slot's handshake; the connect id tells a new handshake in a
    // reused slot from the one seen before.
    struct Handshake {
        bool seen = false;
        std::uint32_t connectId = 0;
        std::int64_t sinceMs = 0;
    };

    static int interceptCallback(_ENetHost* host, _ENetEvent* event);
    // True when the datagram just received is a connection request to turn away.
    bool refuseRequest();
    // Resets the oldest handshake from the address; false when it has none.
    bool displaceOldestFrom(std::uint32_t address);
    void refused(const char* why);

    _ENetHost* host_;
    AdmissionLimits limits_;
    RateLimitedLog& log_;
    std::vector<Handshake> handshakes_;  // by slot
    std::function<void()> onDatagram_;
    bool requestSeen_ = false;         // a connection request since the last pass
    std::int64_t nextDeadlineMs_ = 0;  // the first handshake known may time out then
    std::int64_t nowMs_ = 0;
    std::uint64_t refusedRequests_ = 0;
    std::uint64_t droppedHandshakes_ = 0;
};

}  // namespace zc::rooms
