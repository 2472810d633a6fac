// room_relay: how fast the room server relays events, next to ENet with no room logic.
//
// R rooms of four ENet clients on loopback raise small events, first through the room
// server, then through the bare relay (BareRelay.h). Each server runs in a child process of
// its own, so its CPU time and resident memory are read from /proc without the clients'
// share in them. Prints details, then one final line:
//
//   relay: rooms R clients C events/s E p50-ms X p99-ms Y | bare events/s B p50-ms X p99-ms Y | ratio Q
//          | cpu-us/event room U bare V | peak-rss-kib room M bare N | mode fixed-rate|closed-loop K
//
// (one line), where events/s counts deliveries to the members other than the sender,
// Q = E / B, U and V are the server's CPU time (user + system) per such delivery in the
// measured window, and M and N the most each server process held resident.
//
// Flags:
//   --rooms R         rooms of four clients (default 250)
//   --seconds S       fixed rate: the measured window, after 1 s of warm-up (default 20);
//                     closed loop: the time limit
//   --rate E          fixed rate: events per second raised by each client (default 10)
//   --closed-loop K   instead of a fixed rate, each client sends K events, each one as soon as
//                     the previous one has come back to it, so the figures are the servers'
//                     saturation. The bare relay echoes to the sender in this mode (as the
//                     room server always does) and the room server's per-session rate limit
//                     is lifted: both relay as fast as they can.
//   --threads T       client threads (default: one per 500 clients, 1 to 6)
//
// Each client is an ENetHost with its own UDP socket: 1000 rooms need 4000 descriptors.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "bench/room_relay/BareRelay.h"
#include "bench/room_relay/ProcessProbe.h"
#include "bench/room_relay/RelayLoad.h"
#include "engine/Log.h"
#include "services/rooms/enet/EnetServer.h"

namespace {

using namespace zc::bench;

volatile sig_atomic_t gStop = 0;
void onTerm(int) {
    gStop = 1;
}

struct ServerChild {
    pid_t pid = -1;
    std::uint16_t port = 0;
};

// Runs the room server (or the bare relay) in a child process until SIGTERM.
ServerChild startServer(bool roomServer, int maxClients, bool closedLoop) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        signal(SIGTERM, onTerm);
        std::uint16_t port = 0;
        zc::Log log;
        log.setMaxLevel(zc::LogLevel::Warn);
        log.setSink([](zc::LogLevel level, std::string_view text) {
            std::cerr << "server " << zc::logLevelName(level) << ": " << text << '\n';
        });
        if (roomServer) {
            zc::rooms::EnetServerConfig config;
            config.port = 0;
            config.maxClients = maxClients;
            // Every client of the load is on loopback: one address, by design.
            config.admission.maxPerAddress = maxClients;
            if (closedLoop) {
                // Saturation is what the closed loop measures, not the flood guard.
                config.roomLimits.messagesPerSecond = 1e9;
                config.roomLimits.messageBurst = 1e9;
            }
            std::string error;
            auto server = zc::rooms::EnetServer::start(config, log, &error);
            if (server) port = server->port();
            if (write(pipeFds[1], &port, sizeof port) != sizeof port || !server) _exit(1);
            while (!gStop) server->poll(5);
        } else {
            zc::rooms::EnetLibrary library;
            BareRelay relay(maxClients, closedLoop);
            if (relay.ok()) port = relay.port();
            if (write(pipeFds[1], &port, sizeof port) != sizeof port || !relay.ok()) _exit(1);
            while (!gStop) relay.poll(5);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    ServerChild child{pid, 0};
    if (read(pipeFds[0], &child.port, sizeof child.port) != sizeof child.port) child.port = 0;
    close(pipeFds[0]);
    return child;
}

void stopServer(ServerChild& child) {
    if (child.pid <= 0) return;
    kill(child.pid, SIGTERM);
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.pid = -1;
}

struct Measured {
    LoadResult load;
    double serverCpuSeconds = 0;
    long rssIdleKb = 0, rssConnectedKb = 0, rssJoinedKb = 0, peakRssKb = 0;
    bool ok = false;
};

// Runs the load against one server, which is stopped afterwards.
// The server's memory is read when it is idle, after everyone is connected (welcomed, on
// the room server) and after everyone has joined, so a connected client and an idle room of
// four get a figure each. The bare relay has no rooms: its last two readings are one.
Measured measure(bool roomServer, ServerChild& child, const LoadConfig& base, double seconds) {
    // (The closed loop has no warm-up and takes `seconds` as its time limit.)
    Measured m;
    LoadConfig config = base;
    config.roomProtocol = roomServer;
    const char* name = roomServer ? "the room server" : "the bare relay";
    if (child.port == 0) {
        std::cerr << "room_relay: " << name << " did not start\n";
        stopServer(child);
        return m;
    }
    config.port = child.port;
    m.rssIdleKb = sampleProcess(child.pid).rssKb;
    {
        RelayLoad load(config);
        std::string error;
        const double setupSeconds = 30 + config.rooms * 0.02;
        bool ready = load.connect(setupSeconds, &error);
        m.rssConnectedKb = sampleProcess(child.pid).rssKb;
        ready = ready && load.join(setupSeconds, &error);
        m.rssJoinedKb = sampleProcess(child.pid).rssKb;
        if (!ready) {
            std::cerr << "room_relay: " << name << ": " << error << '\n';
            stopServer(child);
            return m;
        }
        ProcessSample cpuStart, cpuEnd;
        m.load = load.run(
            1.0, seconds, [&] { cpuStart = sampleProcess(child.pid); },
            [&] { cpuEnd = sampleProcess(child.pid); });
        m.serverCpuSeconds = cpuEnd.cpuSeconds - cpuStart.cpuSeconds;
        m.peakRssKb = sampleProcess(child.pid).peakRssKb;
    }
    stopServer(child);
    m.ok = true;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"room_relay: event relay through the room server versus bare ENet, on loopback",
                 "room_relay"};
    int rooms = 250;
    double seconds = 20;
    double rate = 10;
    int threads = 0;
    cli.add_option("--rooms", rooms, "rooms of four clients")
        ->capture_default_str()
        ->check(CLI::Range(1, 1023));
    cli.add_option("--seconds", seconds, "measured seconds per server (after 1 s of warm-up)")
        ->capture_default_str()
        ->check(CLI::Range(0.5, 3600.0));
    cli.add_option("--rate", rate, "events per second raised by each client (fixed rate)")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 1000.0));
    int closedLoop = 0;
    cli.add_option("--closed-loop", closedLoop,
                   "instead of a fixed rate, N events per client, each sent when the previous one "
                   "came back to it (the bare relay echoes too, the room server's rate limit is "
                   "lifted); --seconds is then the time limit")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--threads", threads, "client threads (default: one per 500 clients, 1 to 6)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    const int clients = rooms * 4;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur != RLIM_INFINITY && rlim_t(clients + 64) > files.rlim_cur) {
        // Each client holds a socket; raise the soft limit as far as the hard one allows.
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, rlim_t(clients + 256));
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        if (rlim_t(clients + 64) > files.rlim_cur) {
            std::cerr << "room_relay: " << clients
                      << " clients need as many sockets; the descriptor limit is " << files.rlim_cur
                      << " (raise it with ulimit -n)\n";
            return 1;
        }
    }

    LoadConfig config;
    config.rooms = rooms;
    config.ratePerClient = rate;
    config.closedLoopEvents = closedLoop;
    config.threads = threads > 0 ? threads : std::clamp((clients + 499) / 500, 1, 6);

    // Both servers are forked before any client exists, so neither inherits the clients'
    // memory (which /proc would count as its own).
    ServerChild roomChild = startServer(true, clients, closedLoop > 0);
    ServerChild bareChild = startServer(false, clients, closedLoop > 0);
    const Measured room = measure(true, roomChild, config, seconds);
    const Measured bare = room.ok ? measure(false, bareChild, config, seconds) : Measured{};
    stopServer(roomChild);
    stopServer(bareChild);
    if (!room.ok || !bare.ok) return 1;

    const double roomSeconds = room.load.windowSeconds;
    const double bareSeconds = bare.load.windowSeconds;
    const double roomRate = double(room.load.delivered) / roomSeconds;
    const double bareRate = double(bare.load.delivered) / bareSeconds;
    const double roomUs = 1e6 * room.serverCpuSeconds / std::max(1.0, double(room.load.delivered));
    const double bareUs = 1e6 * bare.serverCpuSeconds / std::max(1.0, double(bare.load.delivered));
    if (closedLoop > 0) {
        std::printf(
            "  closed loop: %d clients x %d events, each after the previous came back, %d client threads; "
            "room server %.2f s, bare relay %.2f s\n",
            clients, closedLoop, config.threads, roomSeconds, bareSeconds);
    } else {
        const double offered = clients * rate * 3;
        std::printf(
            "  offered: %d clients x %.1f events/s x 3 receivers = %.0f deliveries/s, %d client threads\n",
            clients, rate, offered, config.threads);
    }
    std::printf(
        "  room server: cpu %.1f%% of one core, %.1f us per delivery; rss idle %ld KiB, "
        "per connected client %.2f KiB, per idle room of 4 %.2f KiB, peak %ld KiB; lost %d\n",
        100 * room.serverCpuSeconds / roomSeconds, roomUs, room.rssIdleKb,
        double(room.rssConnectedKb - room.rssIdleKb) / clients,
        double(room.rssJoinedKb - room.rssConnectedKb) / rooms, room.peakRssKb, room.load.lost);
    std::printf(
        "  bare relay:  cpu %.1f%% of one core, %.1f us per delivery; rss idle %ld KiB, "
        "per connected client %.2f KiB, peak %ld KiB; lost %d\n",
        100 * bare.serverCpuSeconds / bareSeconds, bareUs, bare.rssIdleKb,
        double(bare.rssConnectedKb - bare.rssIdleKb) / clients, bare.peakRssKb, bare.load.lost);
    const std::string mode = closedLoop > 0 ? "closed-loop " + std::to_string(closedLoop) : "fixed-rate";
    std::printf(
        "relay: rooms %d clients %d events/s %.0f p50-ms %.2f p99-ms %.2f | bare events/s %.0f p50-ms %.2f "
        "p99-ms %.2f | ratio %.2f | cpu-us/event room %.2f bare %.2f | peak-rss-kib room %ld bare %ld | mode "
        "%s\n",
        rooms, clients, roomRate, room.load.p50Ms, room.load.p99Ms, bareRate, bare.load.p50Ms,
        bare.load.p99Ms, bareRate > 0 ? roomRate / bareRate : 0.0, roomUs, bareUs, room.peakRssKb,
        bare.peakRssKb, mode.c_str());
    return 0;
}
