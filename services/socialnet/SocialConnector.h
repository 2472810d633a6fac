// Which social network service the game uses, found the way the leaderboard's is.
//
// With --social HOST:PORT the game is a client of that service and nothing else. Without it, the
// game asks 127.0.0.1:47720 for its health (GET /v1/health, a short time-out): a service answering
// there (zento-sociald, or another copy of the game serving in-process) is used. Otherwise the game
// serves one itself on 127.0.0.1:47720, or on a free loopback port when 47720 is held by something
// that does not answer as a service (then only this copy finds it). One info line says which.
//
// The identity key. The leaderboard the game embeds checks the identity tokens of saves with the
// issuer's public key in the data folder (board::kIdentityPublicKeyFile). Once the service is
// chosen, its key (the in-process service's own, else GET /v1/identity-key) replaces that file, so
// connectLeaderboard, which runs after this, accepts the saves of a player signed in here. When no
// key can be had the file is left as it was.
//
// Serving in-process. The in-process service is started through SocialConnectOptions::serve, so
// this code needs nothing but the small InProcessSocial interface below; the game passes the
// function that starts its embedded zento-sociald. Without one the game serves nothing and every
// request fails (logged once at start).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "services/socialnet/HttpSocialNetwork.h"
#include "services/socialnet/SocialWire.h"

namespace zc {
class World;
}

namespace zc::social {

// A social network service running inside the game.
class InProcessSocial {
public:
    virtual ~InProcessSocial() = default;
    virtual std::uint16_t port() const = 0;
    // The public key (PEM) its identity tokens are checked with.
    virtual std::string identityPublicKey() const = 0;
};

struct ServeSocialOptions {
    std::filesystem::path dataDir;  // its accounts and keys live there
    std::string bind = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port
    Log::Sink log;           // called from the service's threads
};

// Starts a service, or answers nothing with the reason.
using ServeSocial =
    std::function<std::unique_ptr<InProcessSocial>(const ServeSocialOptions&, std::string* why)>;

struct SocialConnectOptions {
    std::uint16_t defaultPort = kDefaultSocialPort;  // tests pick a free one
    std::chrono::milliseconds healthTimeout{500};
    std::filesystem::path identityPublicKey;  // empty: dataDir / board::kIdentityPublicKeyFile
    ServeSocial serve;                        // empty: nothing is served in-process
    HttpSocialNetwork::Limits clientLimits;
};

// The identity key a service at host:port hands out (GET /v1/identity-key), when it answers a
// P-256 public key in PEM within the time-out; nothing otherwise.
std::optional<std::string> fetchIdentityKey(const std::string& host, std::uint16_t port,
                                            std::chrono::milliseconds timeout);

// The social network client the game should use, owned by the World and provided to it as its
// SocialNetwork, SocialSignIn, SocialAccountSession and SocialSharing. socialFlag is the --social
// value, checked as HOST:PORT by the caller (one that is not is logged and the default way is
// taken); appLink is the --app-link value. While the game serves in-process,
// world.service<InProcessSocial>() is that service (owned by the World as well).
HttpSocialNetwork& connectSocialNetwork(World& world, const std::optional<std::string>& socialFlag,
                                        const std::filesystem::path& dataDir,
                                        const std::optional<std::string>& appLink,
                                        const SocialConnectOptions& options = {});

}  // namespace zc::social
