// The flags of zento-sociald, parsed and checked, with the defaults that hang on the data folder
// already filled in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "services/socialnet/SocialWire.h"

namespace zc::sociald {

struct SociadOptions {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = social::kDefaultSocialPort;  // 0: any free port
    std::filesystem::path dataDir;                    // --data-dir, else the game's own data folder
    std::filesystem::path database;                   // --db, else DATA-DIR/social.sqlite
    LogLevel logLevel = LogLevel::Info;
};

// Answers the exit code when the program should stop now (help or version: 0, a bad flag: 2,
// with the message already printed), or nothing to go on.
std::optional<int> parseSociadOptions(int argc, char** argv, SociadOptions& out);

}  // namespace zc::sociald
