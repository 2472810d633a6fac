// Finding the local service a game's client talks to when no address was given: one already
// answering at the default loopback port, else one the game serves in-process there, else one it
// serves on a free port. The leaderboard and the social network are found the same way.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace zc {
class World;
}

namespace zc::http {

// Where the client goes, and the service served in-process for it, if any.
template <class Served>
struct LocalChoice {
    std::string address;
    std::unique_ptr<Served> served;
};

// The words of the log lines about one kind of service.
struct LocalServiceWords {
    std::string prefix;   // "leaderboard"
    std::string notOurs;  // what something else at the port is not: "no leaderboard"
    std::string without;  // what the game does without one: "no leaderboards this time"
};

// "127.0.0.1:PORT"
std::string loopbackAddress(std::uint16_t port);

// One short GET of a small answer, to ask whether a service is there: the body when the service
// answered 200 within the timeout and the body stayed within maxBytes; nothing otherwise.
std::optional<std::string> quickGet(const std::string& host, std::uint16_t port, const std::string& path,
                                    std::chrono::milliseconds timeout, std::size_t maxBytes);

// An in-process service's lines come from its threads; the World's log belongs to the World's
// thread, so they are handed over and written during tick.
Log::Sink worldLogSink(World& world);

// answers(port): a service of this kind answers there. serve(port, why): one served in-process
// there, or nothing with why. canServe false: this build serves none in-process, and serve()
// says so in why.
template <class Served>
LocalChoice<Served> findOrServe(
    Log& log, std::uint16_t defaultPort, const LocalServiceWords& words,
    const std::function<bool(std::uint16_t)>& answers,
    const std::function<std::unique_ptr<Served>(std::uint16_t, std::string*)>& serve, bool canServe = true) {
    const std::string preferred = loopbackAddress(defaultPort);
    if (answers(defaultPort)) {
        log.info(words.prefix + ": a service answers at " + preferred + ", using it");
        return {preferred, nullptr};
    }
    std::string why;
    if (auto served = serve(defaultPort, &why)) {
        log.info(words.prefix + ": nobody serves " + preferred + ", serving in-process");
        return {preferred, std::move(served)};
    }
    if (!canServe) {
        log.warn(words.prefix + ": nobody serves " + preferred + " and " + why + ", " + words.without);
        return {preferred, nullptr};
    }
    // Another copy of the game may have bound it since the first question.
    if (answers(defaultPort)) {
        log.info(words.prefix + ": a service answers at " + preferred + ", using it");
        return {preferred, nullptr};
    }
    const std::string firstWhy = why;
    if (auto served = serve(0, &why)) {
        const std::string address = loopbackAddress(served->port());
        log.info(words.prefix + ": " + preferred + " is held by something that is " + words.notOurs + " (" +
                 firstWhy + "), serving in-process on " + address);
        return {address, std::move(served)};
    }
    // Every request fails and says so; the rest of the game goes on.
    log.error(words.prefix + ": cannot serve in-process (" + why + "), " + words.without);
    return {preferred, nullptr};
}

}  // namespace zc::http
