// The flags of zento-roomd, parsed and checked.
#pragma once

#include <optional>

#include "engine/Log.h"
#include "services/rooms/enet/EnetServer.h"

namespace zc::roomd {

struct RoomdOptions {
    rooms::EnetServerConfig server;
    LogLevel logLevel = LogLevel::Info;
};

// Answers the exit code when the program should stop now (help or version: 0, a bad flag: 2,
// with the message already printed), or nothing to go on.
std::optional<int> parseRoomdOptions(int argc, char** argv, RoomdOptions& out);

}  // namespace zc::roomd
