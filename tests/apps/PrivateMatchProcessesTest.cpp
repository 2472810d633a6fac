// Two copies of the game, each in its own process as on two desktops, meet in a private match by
// its code on a real zento-roomd and play it to the results, each player's seat played by the
// auto-player through the same pointer input a person uses. Against a real server the games keep
// to the wall clock, so this runs for a minute or so: it carries the label "soak".
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "tests/apps/GameLogs.h"
#include "tests/apps/GamePictures.h"
#include "tests/support/RoomdProcess.h"
#include "tests/support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using zc::testing::kHeadlessEnv;
using zc::testing::readFile;
using zc::testing::runProcess;

// 40000 frames of 1/60 s: eleven minutes of game time, far more than a match of two takes.
constexpr const char* kFrames = "40000";
constexpr const char* kTimeScale = "10";
constexpr int kProcessSeconds = 240;
// Nobody signs in, so no leaderboard or social network is called: a port nobody serves keeps both
// games off 47710 and 47720.
constexpr const char* kNoBoard = "127.0.0.1:1";
constexpr const char* kNoSocial = "127.0.0.1:1";

TEST(PrivateMatchProcesses, TwoGamesMeetByCodeAndPlayToTheResults) {
    zc::testing::RoomdProcess roomd(ZC_ROOMD_BINARY);
    const std::uint16_t port = roomd.waitForPort();
    ASSERT_NE(port, 0) << roomd.output();
    const std::string server = "127.0.0.1:" + std::to_string(port);
    const fs::path dir = fs::temp_directory_path() / ("zc-two-games-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path creatorData = dir / "creator", joinerData = dir / "joiner";
    fs::create_directories(creatorData);
    fs::create_directories(joinerData);

    auto creator = std::async(std::launch::async, [&] {
        return runProcess({ZC_GAME_BINARY,
                           "--data-dir",
                           creatorData.string(),
                           "--headless",
                           "--board",
                           kNoBoard,
                           "--social",
                           kNoSocial,
                           "--server",
                           server,
                           "--scene",
                           "multiplayer",
                           "--mode",
                           "CREATE_ROOM",
                           "--autoplay",
                           "--seed",
                           "5",
                           "--frames",
                           kFrames,
                           "--time-scale",
                           kTimeScale},
                          kHeadlessEnv, kProcessSeconds);
    });
    // The friend is told the code once the room exists, as a person would be.
    const std::string code = zc::testing::waitForPrivateCode(creatorData / "zento-corvels.log");
    ASSERT_FALSE(code.empty()) << "no room code in the creator's log";
    const auto joiner = runProcess({ZC_GAME_BINARY,
                                    "--data-dir",
                                    joinerData.string(),
                                    "--headless",
                                    "--board",
                                    kNoBoard,
                                    "--social",
                                    kNoSocial,
                                    "--server",
                                    server,
                                    "--scene",
                                    "multiplayer",
                                    "--mode",
                                    "JOIN_ROOM",
                                    "--room",
                                    code,
                                    "--autoplay",
                                    "--seed",
                                    "6",
                                    "--frames",
                                    kFrames,
                                    "--time-scale",
                                    kTimeScale},
                                   kHeadlessEnv, kProcessSeconds);
    const auto first = creator.get();
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(joiner.exitCode, 0) << joiner.err;

    for (const fs::path& data : {creatorData, joinerData}) {
        const std::string log = readFile(data / "zento-corvels.log");
        EXPECT_NE(log.find("Game over: place "), std::string::npos)
            << data << " never reached the results:\n"
            << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        EXPECT_EQ(log.find("Bot "), std::string::npos) << "nobody left, so no bot took a seat";
    }
    fs::remove_all(dir);
}

}  // namespace
