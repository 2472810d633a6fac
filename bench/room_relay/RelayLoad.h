// The clients of the relay benchmark: rooms of four ENet clients on loopback, spread over a
// few threads, each client its own ENetHost (and so its own UDP socket) as on a real device.
//
// Every client raises small events, at a fixed rate or, in the closed loop, each one as soon
// as the previous one has come back to it (the server's echo; the bare relay echoes for this
// mode too, so both do the same work per event). Each event carries its send time
//
//     RaiseEvent code 1, payload int array [send time ns >> 32, send time ns & 0xffffffff]
//
// (steady clock, one process, so no clock skew), and every other member of the room that
// receives it records the relay latency. The same clients and the same bytes serve both
// servers: the room server (Hello, JoinOrCreate, then events stamped and echoed by it) and
// the bare relay (no handshake; the raw packet forwarded to the other three).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/rooms/enet/EnetLibrary.h"

namespace zc::bench {

struct LoadConfig {
    std::uint16_t port = 0;
    int rooms = 1;
    double ratePerClient = 10;  // events per second; unused in the closed loop
    int closedLoopEvents = 0;   // more than 0: the closed loop, this many events per client
    bool roomProtocol = true;   // false: the bare relay
    int threads = 1;
};

struct LoadResult {
    std::uint64_t delivered = 0;  // deliveries to members other than the sender, in the window
    double windowSeconds = 0;     // the closed loop: from the first send until the last echo
    double p50Ms = 0;
    double p99Ms = 0;
    int lost = 0;  // clients whose connection dropped during the run
};

class RelayLoad {
public:
    explicit RelayLoad(const LoadConfig& config);
    ~RelayLoad();
    RelayLoad(const RelayLoad&) = delete;
    RelayLoad& operator=(const RelayLoad&) = delete;

    int clients() const { return config_.rooms * 4; }
    // Every client connected (and, on the room server, welcomed); false and *error on time-out.
    bool connect(double timeoutSeconds, std::string* error);
    // Room server only: every client is in its room of four and has seen all four members.
    bool join(double timeoutSeconds, std::string* error);
    // Raises events for warm-up + seconds; measures only the last `seconds`. The hooks run on
    // the calling thread when the measured window opens and closes. The closed loop has no
    // warm-up: it measures from the first send until every client has had its last event back
    // (or `seconds` have passed; those still waiting count as lost).
    LoadResult run(double warmupSeconds, double seconds, const std::function<void()>& atWindowStart,
                   const std::function<void()>& atWindowEnd);

private:
    struct Client;
    struct Slice;
    enum class Goal { Connected, Joined, Run };

    // Services one slice until every client in it has reached the goal or the deadline passes.
    void drive(Slice& slice, Goal goal, std::int64_t deadlineNs);
    void startConnects(Slice& slice);
    void startJoins(Slice& slice);
    void service(Slice& slice, Client& client);
    void onPacket(Slice& slice, Client& client, const std::uint8_t* data, std::size_t size);
    bool reached(const Client& client, Goal goal) const;
    void sendEvent(Client& client, std::int64_t nowNs);
    // Its own event is back: the closed loop's cue for the next one.
    void echoed(Client& client);
    LoadResult runClosedLoop(double timeoutSeconds, const std::function<void()>& atWindowStart,
                             const std::function<void()>& atWindowEnd);
    LoadResult collect(double windowSeconds);
    bool runPhase(Goal goal, double timeoutSeconds, std::string* error);

    rooms::EnetLibrary library_;
    LoadConfig config_;
    std::vector<std::unique_ptr<Slice>> slices_;
    std::int64_t windowStartNs_ = 0;
    std::int64_t windowEndNs_ = 0;
    std::int64_t sendUntilNs_ = 0;
    std::atomic<int> unfinished_{0};  // closed loop: clients still waiting for an echo
};

}  // namespace zc::bench
