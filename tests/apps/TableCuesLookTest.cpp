// The table's cues as a player sees them, drawn by the real headless backend: the turn banner
// under the hand (also over the draw-four answer's dimmed table), the card counts at the other
// seats, and the trick game's message of who took a trick. Set ZC_TABLE_LOOKS_DIR to keep the
// PNGs. Areas are screenshot pixels of the 540 x 960 window (0.75 of the design area).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameContent.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/sdl/Backend.h"
#include "engine/ui/UiRect.h"
#include "match/PhotonManager.h"
#include "tests/apps/GamePictures.h"
#include "tests/match/ScriptedRoom.h"
#include "tests/trickgame/controller/TrickTable.h"
#include "trickgame/GameManager.h"

namespace zc::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kMe = 1;
constexpr SDL_Color kBannerYellow{0xFF, 0xD8, 0x39, 255};
constexpr SDL_Color kWhite{0xFF, 0xFF, 0xFF, 255};
// Under the hand, right of the local picture.
constexpr SDL_Rect kBannerArea{150, 893, 330, 48};

class CuesLook : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [key, value] : kHeadlessEnv) ::setenv(key.c_str(), value.c_str(), 1);
        const char* keep = std::getenv("ZC_TABLE_LOOKS_DIR");
        dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("zc-cues-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!std::getenv("ZC_TABLE_LOOKS_DIR")) fs::remove_all(dir);
    }
    void attach(World& world) {
        std::string error;
        sdl::VideoOptions video;
        video.assets = content::gameAssets();
        video.headless = true;
        backend = sdl::Backend::create(video, world.log(), &error);
        ASSERT_NE(backend, nullptr) << error;
        backend->attach(world);
    }
    Picture shoot(World& world, const std::string& name) {
        backend->render(world);
        const fs::path file = dir / (name + ".png");
        std::string error;
        EXPECT_TRUE(backend->saveScreenshot(file.string(), &error)) << error;
        return loadPicture(file);
    }

    std::unique_ptr<sdl::Backend> backend;
    fs::path dir;
};

ScriptedRoomOptions fourSeats() {
    ScriptedRoomOptions o;
    o.others = {{2, "Rival", "Empty:3"}, {3, "Ada", "Empty:5"}, {4, "Bo", "Empty:7"}};
    return o;
}

TEST_F(CuesLook, TheTurnBannerShowsUnderTheHandOnlyWhileTheLocalPlayerIsAsked) {
    ScriptedRoom room{fourSeats()};
    attach(room.world());
    room.deal(
        {{2, kMe, 3, 4},
         {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 W4 G8 B1", "G1 G2 G4 G5 G6 G7 G9", "Y1 Y3 Y4 Y5 Y6 Y7 Y8"},
         "R5",
         "G9"});
    Picture waiting = shoot(room.world(), "cue-not-my-turn");
    ASSERT_NE(waiting, nullptr);
    EXPECT_LT(countNear(waiting.get(), kBannerArea, kBannerYellow, 30), 20) << "no banner before the turn";

    room.turn(kMe, ZentoColor::RED, 5);
    Picture turn = shoot(room.world(), "cue-your-turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_GT(countNear(turn.get(), kBannerArea, kBannerYellow, 30), 400) << "the banner's words";

    // The draw four's answer dims the table; the banner stays bright over it.
    room.photon().scene.challengePanel->setActive(true);
    room.frame();
    Picture answer = shoot(room.world(), "cue-over-the-challenge");
    ASSERT_NE(answer, nullptr);
    EXPECT_GT(countNear(answer.get(), kBannerArea, kBannerYellow, 30), 400)
        << "the banner over the dimmed table";
}

TEST_F(CuesLook, EveryOtherSeatShowsItsCardCountBesideItsPicture) {
    ScriptedRoom room{fourSeats()};
    attach(room.world());
    room.deal(
        {{2, kMe, 3, 4},
         {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 W4 G8 B1", "G1 G2 G4 G5 G6 G7 G9", "Y1 Y3 Y4 Y5 Y6 Y7 Y8"},
         "R5",
         "G9"});
    Picture table = shoot(room.world(), "cue-card-counts");
    ASSERT_NE(table, nullptr);
    // The badges sit at the top corner of each picture towards the middle: a dark pill with a
    // white count. The areas below hold the count's digits and nothing else white.
    for (const auto& seat : room.photon().seats()) {
        if (seat.first == kMe) continue;
        const Rect r = ui::canvasRectOf(*seat.second.view);
        const float cx = (r.x + r.w / 2) * 0.75f, cy = (r.y + r.h / 2) * 0.75f;
        const float side = cx > 270 ? -1.0f : 1.0f;
        const SDL_Rect digits{int(cx + side * 36 - 2), int(cy - 31.5f - 10), 14, 20};
        EXPECT_GT(countNear(table.get(), digits, kWhite, 40), 25) << "seat " << seat.first;
    }
}

TEST_F(CuesLook, TheTrickGameSaysWhoTookTheTrickInDealsPlace) {
    struct Shot {
        const char* name;
        const char* player;
        const char* computer;
        const char* play;
        float wait;  // from the player's card landing
    };
    // A trick the player takes, and the longest message: a hit the computer picks up.
    for (const Shot& s :
         {Shot{"cue-trick-taken", "AS 3H", "KS 4H 5D", "AS", GameManager::CARD_DRAG_DURATION + 0.1f},
          Shot{"cue-trick-picked-up", "3H 4D", "AS 5D", "3H", 0.1f}}) {
        TrickTable t({.player = s.player, .computer = s.computer});
        attach(t.world());
        t.advance(3.5f);  // the deal's note has gone
        t.play(s.play);
        t.advance(s.wait);
        ASSERT_TRUE(t.shown(t.game().scene.trickTakerBanner)) << s.name;
        Picture taken = shoot(t.world(), s.name);
        ASSERT_NE(taken, nullptr);
        // DEAL's place, between the trick's cards and the player's columns.
        EXPECT_GT(countNear(taken.get(), {130, 450, 300, 48}, kBannerYellow, 30), 400) << s.name;
    }
}

}  // namespace
}  // namespace zc::testing
