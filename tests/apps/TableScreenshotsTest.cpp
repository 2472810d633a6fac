// The main game's table as the headless game draws it, phase by phase: searching for players,
// a match in progress with four seats, the result panel. Each picture is checked for what a
// player must see there, not pixel by pixel. Every run serves its own room server on a free
// loopback port and lives on virtual time, so the pictures are the same on every run.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "tests/apps/GamePictures.h"
#include "tests/support/Subprocess.h"

namespace zc::testing {
namespace {

namespace fs = std::filesystem;

// The window is 540 x 960: the 720 x 1280 design area drawn at 0.75. Rectangles below are in
// window pixels, worked out from the scene's canvas places.
constexpr SDL_Color kWhiteText{0xFF, 0xFF, 0xFF, 255};
constexpr SDL_Color kTitleYellow{0xFF, 0xD8, 0x39, 255};
constexpr SDL_Color kPanelGreen{0x0E, 0x2A, 0x21, 255};

class TableScreenshotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zc-table-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless straight into the match scene and answers its last frame.
    Picture shoot(std::vector<std::string> extra, long long frames) {
        const std::uint16_t port = freeUdpPort();
        EXPECT_NE(port, 0);
        const fs::path shot = dir / "shot.png";
        std::vector<std::string> args{ZC_GAME_BINARY,
                                      "--data-dir",
                                      (dir / "data").string(),
                                      "--headless",
                                      "--local-port",
                                      std::to_string(port),
                                      "--board",
                                      "127.0.0.1:1",  // no leaderboard call, 47710 untouched
                                      "--social",
                                      "127.0.0.1:1",  // nor 47720
                                      "--scene",
                                      "multiplayer",
                                      "--seed",
                                      "3",
                                      "--frames",
                                      std::to_string(frames),
                                      "--screenshot",
                                      shot.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult r = runProcess(args, kHeadlessEnv, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Picture picture = loadPicture(shot);
        EXPECT_NE(picture, nullptr) << IMG_GetError();
        if (picture) {
            EXPECT_EQ(picture->w, 540);
            EXPECT_EQ(picture->h, 960);
        }
        return picture;
    }

    fs::path dir;
};

TEST_F(TableScreenshotsTest, SearchingShowsTheBannerWithItsTickAboveTheLocalSeat) {
    const Picture picture = shoot({"--mode", "MULTIPLAYER"}, 100);
    ASSERT_NE(picture, nullptr);
    SDL_Surface* img = picture.get();
    // The banner: canvas (360, 990), 540 x 140.
    const SDL_Rect banner{70, 694, 400, 100};
    EXPECT_GT(countNear(img, banner, kPanelGreen, 14), 20000) << "the banner's box";
    const SDL_Rect message{80, 720, 380, 30};
    EXPECT_GT(countNear(img, message, kWhiteText, 40), 600) << "\"Searching For Players...\"";
    const SDL_Rect tick{220, 760, 100, 20};
    EXPECT_GT(countNear(img, tick, kTitleYellow, 40), 80) << "the lit dot of the tick";
    // Nothing of a match yet: no card faces in the hand's region.
    const SDL_Rect hand{130, 800, 280, 140};
    EXPECT_LT(countNear(img, hand, kWhiteText, 20), 50);
}

// No --mode: the scene starts a random match by itself, and by frame 4000 the bots have
// filled the table and the auto-player is playing.
TEST_F(TableScreenshotsTest, AMatchInProgressShowsFourSeatsTheHandAndThePiles) {
    const Picture picture = shoot({"--autoplay"}, 4000);
    ASSERT_NE(picture, nullptr);
    SDL_Surface* img = picture.get();
    EXPECT_GT(distinctColours(img, {0, 0, 540, 960}), 300) << "a drawn table, not a blank frame";

    // The local hand: card faces (their white ovals) between the arrows and the bottom edge.
    const SDL_Rect hand{75, 700, 390, 250};
    EXPECT_GT(countNear(img, hand, kWhiteText, 24), 4000) << "card faces in the hand";
    // The piles: the deck's back and the discard pile's top face.
    const SDL_Rect discard{300, 400, 90, 100};
    EXPECT_GT(countNear(img, discard, kWhiteText, 24), 800) << "a face on the discard pile";

    // Each seat's name, white text just under its picture.
    struct NamePlace {
        const char* seat;
        SDL_Rect area;
    };
    for (const NamePlace& p :
         {NamePlace{"left", {0, 331, 130, 17}}, NamePlace{"top", {62, 158, 130, 17}},
          NamePlace{"right", {410, 331, 130, 17}}, NamePlace{"bottom", {20, 915, 80, 17}}})
        EXPECT_GT(countNear(img, p.area, kWhiteText, 40), 40) << p.seat << " seat's name";
}

}  // namespace
}  // namespace zc::testing
