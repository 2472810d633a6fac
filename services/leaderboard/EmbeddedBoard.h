// A whole leaderboard service inside the game: a SQLite file in the data folder, the routes on a
// loopback port, and the game's default key pair. The game starts one when nothing answers at the
// board address, so leaderboards work on a machine with nothing else running, and a second copy of
// the game finds the first one's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"

namespace zc::board {

class EmbeddedBoard {
public:
    struct Options {
        std::filesystem::path databaseFile;  // created when missing
        std::string bind = "127.0.0.1";
        std::uint16_t port = 0;                   // 0: any free port
        std::filesystem::path identityPublicKey;  // PEM; empty or missing: saves are refused
        Log::Sink log;
    };

    // Nothing, with the reason, when the database cannot be opened or the port bound.
    static std::unique_ptr<EmbeddedBoard> start(const Options& options, std::string* error);
    virtual ~EmbeddedBoard() = default;
    virtual std::uint16_t port() const = 0;
};

}  // namespace zc::board
