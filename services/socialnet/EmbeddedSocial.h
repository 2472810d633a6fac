// A whole social network service in one object: the SQLite file and the identity key pair in a data
// folder, the routes on a port. The game starts one on loopback when nothing answers at the social
// address, and hands identityPublicKey() to its embedded leaderboard; zento-sociald is this object
// behind flags and signals.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "services/socialnet/PasswordHash.h"
#include "services/socialnet/SocialService.h"

namespace zc::social {

inline constexpr const char* kSocialDatabaseFile = "social.sqlite";

class EmbeddedSocial {
public:
    struct Options {
        std::filesystem::path dataDir;       // created when missing; holds the key pair
        std::filesystem::path databaseFile;  // empty: dataDir/social.sqlite
        std::string bind = "127.0.0.1";
        std::uint16_t port = 0;  // 0: any free port
        PasswordCost passwordCost = interactivePasswordCost();
        SecondsClock clock;  // unset: the wall clock
        Log::Sink log;
    };

    // Nothing, with the reason, when the folder, the keys or the database cannot be had or the
    // port cannot be bound.
    static std::unique_ptr<EmbeddedSocial> start(const Options& options, std::string* error);
    virtual ~EmbeddedSocial() = default;
    virtual std::uint16_t port() const = 0;
    virtual const std::string& identityPublicKey() const = 0;
};

}  // namespace zc::social
