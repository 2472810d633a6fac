// zento-roomd: the realtime room server, for matches between machines. Parses the flags,
// binds the port and polls the server until SIGINT or SIGTERM, then says goodbye to every
// connected device before exiting.
#include <signal.h>

#include <chrono>
#include <iostream>

#include "apps/common/ServiceLog.h"
#include "apps/zento-roomd/RoomdOptions.h"
#include "engine/Log.h"
#include "services/rooms/enet/EnetServer.h"

namespace {

volatile sig_atomic_t gStopRequested = 0;

void requestStop(int) {
    gStopRequested = 1;
}

// Without SA_RESTART, so a signal also cuts short the socket wait inside a poll.
void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Long enough that an idle server costs nothing, short enough for the rooms' time to live.
constexpr int kPollWaitMs = 100;
constexpr auto kStatusEvery = std::chrono::minutes(1);
constexpr int kGoodbyeFlushMs = 1000;

}  // namespace

int main(int argc, char** argv) {
    zc::roomd::RoomdOptions options;
    if (auto exitCode = zc::roomd::parseRoomdOptions(argc, argv, options)) return *exitCode;

    zc::Log log;
    log.setMaxLevel(options.logLevel);
    log.setSink(zc::app::stderrSink(options.logLevel));

    installStopHandlers();
    std::string error;
    auto server = zc::rooms::EnetServer::start(options.server, log, &error);
    if (!server) {
        std::cerr << "zento-roomd: cannot listen: " << error << '\n';
        return 1;
    }

    auto nextStatus = std::chrono::steady_clock::now() + kStatusEvery;
    while (!gStopRequested) {
        server->poll(kPollWaitMs);
        if (std::chrono::steady_clock::now() >= nextStatus) {
            nextStatus += kStatusEvery;
            const auto s = server->stats();
            log.info("status: connections " + std::to_string(s.connections) + " rooms " +
                     std::to_string(s.rooms) + " events relayed " + std::to_string(s.eventsRelayed) +
                     " malformed " + std::to_string(s.malformed) + " refused connections " +
                     std::to_string(s.refusedConnections) + " dropped handshakes " +
                     std::to_string(s.droppedHandshakes));
        }
    }

    log.info("stopping: saying goodbye to " + std::to_string(server->stats().connections) + " connections");
    server->shutdown(kGoodbyeFlushMs);
    server.reset();
    log.info("stopped");
    return 0;
}
