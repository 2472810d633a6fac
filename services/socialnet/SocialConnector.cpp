/*
 * Picks the address of the social network service, refreshes the identity key file from it, and
 * gives the World one client bound to that address. connectSocialNetwork runs the steps in order:
 * a usable flag wins, otherwise findOrServe probes the default port and may start a service
 * in-process; keepIdentityKey then gets the chosen service's key; last, the client is built and
 * provided under its four interfaces. A Choice carries the address and, when the game serves, the
 * owning pointer, which moves into the World at the end.
 */
#include "services/socialnet/SocialConnector.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/World.h"
#include "services/http/LocalService.h"
#include "services/identity/IdentityToken.h"
#include "services/leaderboard/BoardConnector.h"
#include "services/leaderboard/HttpLeaderboardClient.h"

namespace zc::social {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// A P-256 public key in PEM is under 200 bytes; anything much longer is no key.
constexpr std::size_t kMaxKeyBytes = 4096;

// A social service answers its health route like a leaderboard does: 200 and {"status":"ok"}.
bool answersHealth(std::uint16_t port, std::chrono::milliseconds timeout) {
    return board::boardAnswersHealth(kLoopback, port, timeout);
}

using Choice = http::LocalChoice<InProcessSocial>;

// A start that throws a std::exception ends here as a null pointer with the reason in why, the
// same form as a start that gives nothing, so the caller has one kind of failure to deal with.
std::unique_ptr<InProcessSocial> serveOn(World& world, const std::filesystem::path& dataDir,
                                         const SocialConnectOptions& options, std::uint16_t port,
                                         std::string* why) {
    if (!options.serve) {
        *why = "no in-process social service in this build";
        return nullptr;
    }
    ServeSocialOptions serve;
    serve.dataDir = dataDir;
    serve.bind = kLoopback;  // never beyond this machine: zento-sociald is for that
    serve.port = port;
    serve.log = http::worldLogSink(world);
    try {
        return options.serve(serve, why);
    } catch (const std::exception& e) {
        *why = e.what();
        return nullptr;
    }
}

Choice findOrServe(World& world, const std::filesystem::path& dataDir, const SocialConnectOptions& options) {
    return http::findOrServe<InProcessSocial>(
        world.log(), options.defaultPort, {"social", "no social service", "no social network this time"},
        [&](std::uint16_t port) { return answersHealth(port, options.healthTimeout); },
        [&](std::uint16_t port, std::string* why) { return serveOn(world, dataDir, options, port, why); },
        static_cast<bool>(options.serve));
}

// Puts the chosen service's identity key where the embedded leaderboard reads it.
void keepIdentityKey(World& world, const Choice& choice, const std::filesystem::path& keyFile,
                     std::chrono::milliseconds timeout) {
    std::optional<std::string> key;
    // A service in this process is asked directly, without HTTP, but its key must pass the same
    // form check as a fetched one. An address that does not parse leaves key empty.
    if (choice.served) {
        key = choice.served->identityPublicKey();
        if (!identity::isIdentityPublicKey(*key)) key.reset();
    } else if (const auto target = board::parseBoardAddress(choice.address)) {
        key = fetchIdentityKey(target->host, target->port, timeout);
    }
    if (!key) {
        world.log().info("social: no identity key from " + choice.address + ", " +
                         keyFile.filename().string() + " is left as it was");
        return;
    }
    // A file that is missing or cannot be opened reads as an empty text, which differs from the
    // key, so a first run goes on to the write. An equal key leaves the file untouched.
    std::ifstream in(keyFile, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (current == *key) return;
    std::string why;
    if (replaceFileAtomically(keyFile, *key, 0644, &why))
        world.log().info("social: the identity key of " + choice.address + " is in " + keyFile.string());
    else
        world.log().warn("social: cannot write " + keyFile.string() + " (" + why + ")");
}

}  // namespace

std::optional<std::string> fetchIdentityKey(const std::string& host, std::uint16_t port,
                                            std::chrono::milliseconds timeout) {
    // Whatever listens at host:port may answer anything, so the body is capped at kMaxKeyBytes and
    // then has to look like a key before a caller may write it to disk.
    std::optional<std::string> body =
        http::quickGet(host, port, std::string(kIdentityKeyPath), timeout, kMaxKeyBytes);
    if (!body || !identity::isIdentityPublicKey(*body)) return std::nullopt;
    return body;
}

HttpSocialNetwork& connectSocialNetwork(World& world, const std::optional<std::string>& socialFlag,
                                        const std::filesystem::path& dataDir,
                                        const std::optional<std::string>& appLink,
                                        const SocialConnectOptions& options) {
    const bool flagUsable = socialFlag && board::parseBoardAddress(*socialFlag);
    if (socialFlag && !flagUsable)
        world.log().error("social: the --social value is not HOST:PORT, finding the service the default way");

    Choice choice;
    if (flagUsable) {
        choice.address = *socialFlag;
        world.log().info("social: using the service at " + *socialFlag);
    } else {
        choice = findOrServe(world, dataDir, options);
    }
    // Must come before the served pointer is moved into the World below, because the key of an
    // in-process service is read through choice.served.
    keepIdentityKey(world, choice,
                    options.identityPublicKey.empty() ? dataDir / board::kIdentityPublicKeyFile
                                                      : options.identityPublicKey,
                    options.healthTimeout);

    auto& client = world.ownService<HttpSocialNetwork>(
        std::make_unique<HttpSocialNetwork>(world, choice.address, dataDir, appLink, options.clientLimits));
    world.provide<SocialNetwork>(&client);
    world.provide<SocialSignIn>(&client);
    world.provide<SocialAccountSession>(&client);
    world.provide<SocialSharing>(&client);
    // The pointer is null when the flag was used or another service was found, and then no
    // InProcessSocial is registered.
    if (choice.served) world.ownService<InProcessSocial>(std::move(choice.served));
    return client;
}

}  // namespace zc::social
