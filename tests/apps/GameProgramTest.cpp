// zento-corvels as a user starts it: flags, bad input, and a headless frame of the launcher.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/Subprocess.h"

namespace {

namespace fs = std::filesystem;
using zc::testing::runProcess;

const std::map<std::string, std::string> kHeadlessEnv = {
    {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zc-game-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> game(std::vector<std::string> args) {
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
    auto version = runProcess(game({"--version"}), kHeadlessEnv);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("zento-corvels"), std::string::npos);
}

TEST_F(GameProgramTest, BadFlagsAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--no-such-flag"},         {"--window", "10x"},       {"--window", "99999x100"},
        {"--bet", "300"},           {"--bet", "lots"},         {"--room", "0999"},
        {"--room", "12345"},        {"--mode", "SOLITAIRE"},   {"--scene", "casino"},
        {"--frames", "-1"},         {"--time-scale", "0"},     {"--server", "no-port"},
        {"--server", "host:70000"}, {"--seed", "minus-one"},
    };
    for (const auto& args : bad) {
        auto r = runProcess(game(args), kHeadlessEnv);
        EXPECT_TRUE(r.exited) << args[0] << " crashed";
        EXPECT_NE(r.exitCode, 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(r.err.empty() && r.out.empty()) << args[0];
    }
}

TEST_F(GameProgramTest, NoDisplayWithoutHeadlessIsAClearError) {
    auto env = kHeadlessEnv;
    env["SDL_VIDEODRIVER"] = "no-such-driver";
    auto r = runProcess(game({"--frames", "2", "--mute"}), env);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// A PNG the game wrote, as RGBA pixels; null when it cannot be read.
using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
Picture loadPicture(const fs::path& file) {
    Picture loaded(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
    if (!loaded) return Picture(nullptr, &SDL_FreeSurface);
    return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
}

// Counts pixels of a colour within a tolerance in a rectangle of the image.
int countNear(SDL_Surface* s, SDL_Rect area, SDL_Color want, int tolerance) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h && y < s->h; ++y)
        for (int x = area.x; x < area.x + area.w && x < s->w; ++x) {
            Uint32 px = 0;
            std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
            if (std::abs(r - want.r) <= tolerance && std::abs(g - want.g) <= tolerance &&
                std::abs(b - want.b) <= tolerance)
                ++n;
        }
    return n;
}

TEST_F(GameProgramTest, HeadlessLauncherFrameShowsTitleAndButtons) {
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
    // The design area is 720x1280 drawn at 0.75: the title sits around y = 440 * 0.75.
    const SDL_Rect titleBand{20, 290, 500, 80};
    EXPECT_GT(countNear(img, titleBand, {0xFF, 0xD8, 0x39, 255}, 40), 800) << "title text pixels";
    const SDL_Rect belowTitle{20, 372, 500, 10};
    EXPECT_LT(countNear(img, belowTitle, {0xFF, 0xD8, 0x39, 255}, 40), 200);
    // The first button (random match, green) is centred at y = 640 * 0.75.
    const SDL_Rect firstButton{200, 470, 140, 20};
    EXPECT_GT(countNear(img, firstButton, {0x2E, 0x9B, 0x5F, 255}, 60), 400) << "button pixels";
}

// A loopback UDP port nobody uses right now.
std::uint16_t freeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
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
}

// The trick game played by the auto-player, headless: a game in progress shows the player's
// suit columns of white cards at the bottom, and cards have been played.
TEST_F(GameProgramTest, AutoplayShowsATrickGameInProgress) {
    const fs::path shot = dir / "trick.png";
    auto r = runProcess(game({"--headless", "--scene", "offline", "--mode", "OFFLINE_MODE", "--autoplay", "--seed",
                              "5", "--frames", "1500", "--screenshot", shot.string()}),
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

TEST_F(GameProgramTest, StartsStraightInAScene) {
    for (const char* scene : {"multiplayer", "offline"}) {
        auto r = runProcess(game({"--headless", "--frames", "5", "--scene", scene, "--mode", "OFFLINE_MODE"}),
                            kHeadlessEnv);
        EXPECT_EQ(r.exitCode, 0) << scene << ": " << r.err;
    }
}

}  // namespace
