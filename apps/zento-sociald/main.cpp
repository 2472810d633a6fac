// zento-sociald: the local social network. Parses the flags, loads or makes the identity key pair,
// opens the store and serves the routes of SocialWire.h until SIGINT or SIGTERM; then it stops
// taking connections, lets the requests in flight finish and closes the store.
#include <signal.h>

#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "apps/common/BrokenPipe.h"
#include "apps/common/ServiceLog.h"
#include "apps/zento-sociald/SociadOptions.h"
#include "services/socialnet/EmbeddedSocial.h"

int main(int argc, char** argv) {
    zc::app::ignoreBrokenPipes();
    zc::sociald::SociadOptions options;
    if (auto exitCode = zc::sociald::parseSociadOptions(argc, argv, options)) return *exitCode;

    // Blocked in every thread from the start, so only sigwait() below ever sees them.
    const sigset_t signals = zc::app::stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const zc::Log::Sink log = zc::app::stderrSink(options.logLevel);

    zc::social::EmbeddedSocial::Options serve;
    serve.dataDir = options.dataDir;
    serve.databaseFile = options.database;
    serve.bind = options.bindAddress;
    serve.port = options.port;
    serve.log = log;
    std::string why;
    auto social = zc::social::EmbeddedSocial::start(serve, &why);
    if (!social) {
        std::cerr << "zento-sociald: " << why << '\n';
        return 1;
    }
    // An IPv6 address goes in brackets, so the port after the last colon reads as the port.
    const std::string host = options.bindAddress.find(':') == std::string::npos
                                 ? options.bindAddress
                                 : "[" + options.bindAddress + "]";
    log(zc::LogLevel::Info, "listening on " + host + ":" + std::to_string(social->port()) +
                                " with the store " + options.database.string() + " and the identity key in " +
                                options.dataDir.string());

    int received = 0;
    sigwait(&signals, &received);
    log(zc::LogLevel::Info, std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                                ": finishing the requests in flight");
    social.reset();
    log(zc::LogLevel::Info, "stopped");
    return 0;
}
