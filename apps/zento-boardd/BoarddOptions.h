// The flags of zento-boardd, parsed and checked, with the defaults that hang on the data folder
// already filled in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "services/leaderboard/BoardWire.h"

namespace zc::boardd {

struct BoarddOptions {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = board::kDefaultBoardPort;   // 0: any free port
    std::filesystem::path dataDir;                   // --data-dir, else the game's own data folder
    std::string database;                            // "sqlite:PATH" or a PostgreSQL URL; may hold a password
    std::optional<std::filesystem::path> gamesFile;  // --games, else $ZC_BOARD_GAMES; none: the default pair
    std::filesystem::path identityKey;               // PEM file of the social network's public key
    LogLevel logLevel = LogLevel::Info;
};

// The environment variable naming the games file when --games is not given.
inline constexpr const char* kGamesFileVariable = "ZC_BOARD_GAMES";

// Answers the exit code when the program should stop now (help or version: 0, a bad flag: 2,
// with the message already printed), or nothing to go on.
std::optional<int> parseBoarddOptions(int argc, char** argv, BoarddOptions& out);

}  // namespace zc::boardd
