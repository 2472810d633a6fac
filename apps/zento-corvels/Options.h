// The flags of zento-corvels, parsed and checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zc::app {

struct Options {
    std::optional<std::string> server;       // HOST:PORT of the room server
    std::optional<std::uint16_t> localPort;  // the default's loopback port, when not 47700
    std::optional<std::string> board;        // HOST:PORT of the leaderboard service
    std::optional<std::string> social;       // HOST:PORT of the social network service
    // The link this launch came from (a desktop file's %u); checked for length and control
    // characters only, the game's invite code reads it.
    std::optional<std::string> appLink;
    std::optional<std::string> dataDir;
    std::string scene = "menu";
    std::optional<std::string> mode;  // a GameMode name
    std::optional<int> bet;
    std::optional<std::string> room;  // four-digit private match code
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    bool mute = false;
    bool headless = false;
    std::optional<long long> frames;
    float timeScale = 1.0f;
    std::optional<std::string> screenshot;
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    std::string linkOpener = "xdg-open";  // the program that opens web links in a browser
};

// Answers the exit code when the program should stop now (help, version, a bad flag, with
// the message already printed), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace zc::app
