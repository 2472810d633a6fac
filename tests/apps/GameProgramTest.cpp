// zento-corvels as a user starts it: flags, bad input, and a headless frame of the launcher.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/apps/GamePictures.h"
#include "tests/support/Subprocess.h"
#include "tests/support/UsageError.h"

namespace {

namespace fs = std::filesystem;
using zc::testing::BadInvocation;
using zc::testing::countNear;
using zc::testing::freeUdpPort;
using zc::testing::isUsageError;
using zc::testing::kHeadlessEnv;
using zc::testing::loadPicture;
using zc::testing::Picture;
using zc::testing::runProcess;
using zc::testing::shownArgs;

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zc-game-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Nobody signs in during these runs, so the game never calls its leaderboard or its social
    // network: pointing them at a port nobody serves keeps parallel runs from probing or serving
    // the default 47710 and 47720.
    std::vector<std::string> game(std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--board") == args.end())
            args.insert(args.begin(), {"--board", "127.0.0.1:1"});
        if (std::find(args.begin(), args.end(), "--social") == args.end())
            args.insert(args.begin(), {"--social", "127.0.0.1:1"});
        args.insert(args.begin(), {ZC_GAME_BINARY, "--data-dir", (dir / "data").string()});
        return args;
    }
    fs::path dir;
};

TEST_F(GameProgramTest, HelpAndVersionAnswerAndExit) {
    auto help = runProcess(game({"--help"}), kHeadlessEnv);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    EXPECT_NE(help.out.find("--board"), std::string::npos);
    EXPECT_NE(help.out.find("--social"), std::string::npos);
    EXPECT_NE(help.out.find("--app-link"), std::string::npos);
    auto version = runProcess(game({"--version"}), kHeadlessEnv);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("zento-corvels"), std::string::npos);
}

// Every refusal is one line naming the flag, exit status 2, before any window or file is made.
TEST_F(GameProgramTest, BadFlagsAreRefusedWithAMessage) {
    const std::vector<BadInvocation> bad = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--window", "10x"}, "--window"},
        {{"--window", "99999x100"}, "--window"},
        {{"--bet", "300"}, "--bet"},
        {{"--bet", "lots"}, "--bet"},
        {{"--bet", "0250"}, "--bet"},
        {{"--room", "0999"}, "--room"},
        {{"--room", "12345"}, "--room"},
        {{"--mode", "SOLITAIRE"}, "--mode"},
        {{"--scene", "casino"}, "--scene"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "9223372036854775808"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--time-scale", "0"}, "--time-scale"},
        {{"--time-scale", "-1"}, "--time-scale"},
        {{"--time-scale", "nan"}, "--time-scale"},
        {{"--time-scale", "inf"}, "--time-scale"},
        {{"--time-scale", "-inf"}, "--time-scale"},
        {{"--time-scale", "1e40"}, "--time-scale"},
        {{"--server", "no-port"}, "--server"},
        {{"--server", "host:70000"}, "--server"},
        {{"--local-port", "0"}, "--local-port"},
        {{"--local-port", "65536"}, "--local-port"},
        {{"--local-port", "4e4"}, "--local-port"},
        {{"--local-port", "47700", "--server", "127.0.0.1:47700"}, "--server"},
        {{"--board", "no-port"}, "--board"},
        {{"--board", "127.0.0.1:0"}, "--board"},
        {{"--board", "host name:47710"}, "--board"},
        {{"--social", "no-port"}, "--social"},
        {{"--social", "127.0.0.1:70000"}, "--social"},
        {{"--app-link", std::string(1025, 'a')}, "--app-link"},
        {{"--app-link", "zento-corvels://open?request_ids=r000000000001\n"}, "--app-link"},
        {{"--seed", "minus-one"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--headless=maybe"}, "--headless"},
    };
    for (const auto& [args, named] : bad) {
        SCOPED_TRACE(shownArgs(args));
        EXPECT_TRUE(isUsageError(runProcess(game(args), kHeadlessEnv), named));
    }
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(GameProgramTest, NoDisplayWithoutHeadlessIsAClearError) {
    auto env = kHeadlessEnv;
    env["SDL_VIDEODRIVER"] = "no-such-driver";
    auto r = runProcess(game({"--frames", "2", "--mute"}), env);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(GameProgramTest, HeadlessMenuFrameShowsTitleAndButtons) {
    // A returning player: the menu opens on the game modes. (A first run asks guest or sign-in.)
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"format": 1, "ints": {}, "texts": {"name": "Ada"}})";
    const fs::path shot = dir / "menu.png";
    auto r = runProcess(game({"--headless", "--frames", "30", "--screenshot", shot.string(), "--seed", "3"}),
                        kHeadlessEnv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(shot));

    const Picture picture = loadPicture(shot);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_Surface* img = picture.get();
    ASSERT_EQ(img->w, 540);
    ASSERT_EQ(img->h, 960);
    // The design area is 720x1280 drawn at 0.75: the title sits around y = 240 * 0.75.
    const SDL_Rect titleBand{20, 155, 500, 50};
    EXPECT_GT(countNear(img, titleBand, {0xFF, 0xD8, 0x39, 255}, 40), 800) << "title text pixels";
    const SDL_Rect belowTitle{20, 212, 500, 10};
    EXPECT_LT(countNear(img, belowTitle, {0xFF, 0xD8, 0x39, 255}, 40), 200);
    // The first mode button (random match, green) is centred at y = 370 * 0.75.
    const SDL_Rect firstButton{50, 268, 44, 20};
    EXPECT_GT(countNear(img, firstButton, {0x2E, 0x9B, 0x5F, 255}, 60), 400) << "button pixels";
}

TEST_F(GameProgramTest, AFirstRunAsksToPlayAsAGuestOrSignIn) {
    const fs::path shot = dir / "first.png";
    auto r = runProcess(game({"--headless", "--frames", "30", "--screenshot", shot.string(), "--seed", "3"}),
                        kHeadlessEnv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Picture picture = loadPicture(shot);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // "PLAY AS GUEST" (green) over "SIGN IN WITH ZENTO SOCIAL" (blue), in the lower half.
    EXPECT_GT(countNear(picture.get(), SDL_Rect{70, 570, 30, 50}, {0x2E, 0x9B, 0x5F, 255}, 60), 300)
        << "guest";
    EXPECT_GT(countNear(picture.get(), SDL_Rect{70, 680, 30, 50}, {0x2F, 0x6F, 0xB5, 255}, 60), 300)
        << "sign in";
}

// The auto-player takes the local seat of a random match against bots and plays it through the
// pointer to the result screen. The game serves its own room server on a loopback port of its
// own, so parallel test runs never meet in one room, and runs on virtual time.
TEST_F(GameProgramTest, AutoplayPlaysARandomMatchAgainstBotsToTheResults) {
    const std::uint16_t port = freeUdpPort();
    ASSERT_NE(port, 0);
    const fs::path shot = dir / "result.png";
    auto r = runProcess(game({"--headless", "--local-port", std::to_string(port), "--scene", "multiplayer",
                              "--mode", "MULTIPLAYER", "--autoplay", "--seed", "3", "--frames", "40000",
                              "--screenshot", shot.string()}),
                        kHeadlessEnv);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::ifstream log(dir / "data" / "zento-corvels.log");
    std::string line, over;
    while (std::getline(log, line))
        if (line.find("Game over: place ") != std::string::npos) over = line;
    EXPECT_NE(over.find(" of 4, coins "), std::string::npos) << "no game over in the log: " << over;

    const Picture picture = loadPicture(shot);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_Surface* img = picture.get();
    // The result panel's yellow title near the top of the screen.
    const SDL_Rect titleBand{100, 110, 340, 50};
    EXPECT_GT(countNear(img, titleBand, {0xFF, 0xD8, 0x39, 255}, 40), 500) << "result title pixels";
    // Its box, canvas (30, 120) to (690, 1160): mostly the panel's dark green, which stops at
    // the box's edge.
    const SDL_Color panel{0x0E, 0x2A, 0x21, 255};
    EXPECT_GT(countNear(img, {25, 95, 490, 770}, panel, 14), 150000) << "the result panel's box";
    EXPECT_LT(countNear(img, {0, 95, 18, 770}, panel, 14), 1000) << "nothing of the box left of it";
}

// The trick game played by the auto-player, headless: a game in progress shows the player's
// suit columns of white cards at the bottom, and cards have been played.
TEST_F(GameProgramTest, AutoplayShowsATrickGameInProgress) {
    const fs::path shot = dir / "trick.png";
    auto r = runProcess(game({"--headless", "--scene", "offline", "--mode", "OFFLINE_MODE", "--autoplay",
                              "--seed", "5", "--frames", "1500", "--screenshot", shot.string()}),
                        kHeadlessEnv);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::ifstream log(dir / "data" / "zento-corvels.log");
    int landed = 0;
    for (std::string line; std::getline(log, line);) landed += line == "info: Drag end";
    EXPECT_GE(landed, 1) << "the player's cards reached the table";

    const Picture picture = loadPicture(shot);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_Surface* img = picture.get();
    const SDL_Rect hand{0, 640, 540, 300};
    EXPECT_GT(countNear(img, hand, {0xFF, 0xFF, 0xFF, 255}, 20), 20000) << "card faces in the hand region";
}

TEST_F(GameProgramTest, GarbagePreferenceFileIsKeptAsideAndTheGameStarts) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << "\x01\x02 not json {{{";
    auto r = runProcess(game({"--headless", "--frames", "3"}), kHeadlessEnv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        aside += e.path().filename().string().starts_with("prefs.json.corrupt");
    EXPECT_EQ(aside, 1);
}

// A store that cannot be read is not garbage: the game says so, plays on defaults and leaves it.
TEST_F(GameProgramTest, UnreadablePreferenceFileIsLeftAloneAndTheGameStarts) {
    fs::create_directories(dir / "data" / "prefs.json");
    auto r = runProcess(game({"--headless", "--frames", "3"}), kHeadlessEnv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("left it in place"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(dir / "data" / "prefs.json"));
    for (const auto& e : fs::directory_iterator(dir / "data"))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.json.")) << e.path();
}

TEST_F(GameProgramTest, StartsStraightInAScene) {
    for (const char* scene : {"multiplayer", "offline"}) {
        auto r = runProcess(game({"--headless", "--frames", "5", "--scene", scene, "--mode", "OFFLINE_MODE"}),
                            kHeadlessEnv);
        EXPECT_EQ(r.exitCode, 0) << scene << ": " << r.err;
    }
}

}  // namespace
