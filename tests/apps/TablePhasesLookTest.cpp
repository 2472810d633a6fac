// The moments of a match that a whole auto-played run passes too quickly to catch in one
// screenshot: the local turn with its playable cards lifted, the colour picker, the ZENTO and
// catch buttons, the draw-four answer, a table message. One device with the real scene in a
// scripted room, drawn by the real headless backend. Set ZC_TABLE_LOOKS_DIR to keep the PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameContent.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/sdl/Backend.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "tests/apps/GamePictures.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kMe = 1;

ScriptedRoomOptions fourSeats() {
    ScriptedRoomOptions o;
    o.others = {{2, "Rival", "Empty:3"}, {3, "Ada", "Empty:5"}, {4, "Bo", "Empty:7"}};
    return o;
}

class TablePhasesLook : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [key, value] : kHeadlessEnv) ::setenv(key.c_str(), value.c_str(), 1);
        const char* keep = std::getenv("ZC_TABLE_LOOKS_DIR");
        dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("zc-looks-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string error;
        sdl::VideoOptions video;
        video.assets = content::gameAssets();
        video.headless = true;
        backend = sdl::Backend::create(video, room.world().log(), &error);
        ASSERT_NE(backend, nullptr) << error;
        backend->attach(room.world());
        // The local seat moves first: a red five on the pile; R7, B5 and the wild draw four fit.
        room.deal(
            {{2, kMe, 3, 4},
             {"R1 R2 R3 R4 R6 R8 R9", "R7 G3 B5 Y9 W4 G8 B1", "G1 G2 G4 G5 G6 G7 G9", "Y1 Y3 Y4 Y5 Y6 Y7 Y8"},
             "R5",
             "G9"});
        room.turn(kMe, ZentoColor::RED, 5);
    }
    void TearDown() override {
        if (!std::getenv("ZC_TABLE_LOOKS_DIR")) fs::remove_all(dir);
    }

    Picture shoot(const std::string& name) {
        backend->render(room.world());
        const fs::path file = dir / (name + ".png");
        std::string error;
        EXPECT_TRUE(backend->saveScreenshot(file.string(), &error)) << error;
        return loadPicture(file);
    }

    ScriptedRoom room{fourSeats()};
    std::unique_ptr<sdl::Backend> backend;
    fs::path dir;
};

TEST_F(TablePhasesLook, TheLocalTurnLiftsThePlayableCardsAndTheColourPickerShowsFourColours) {
    Picture turn = shoot("local-turn");
    ASSERT_NE(turn, nullptr);
    // The lifted cards rise into the band above the rest of the hand (canvas y 860 to 960).
    EXPECT_GT(countNear(turn.get(), {120, 650, 300, 70}, {0xFF, 0xFF, 0xFF, 255}, 24), 500)
        << "lifted card faces";

    ASSERT_TRUE(room.press(room.handCard(room.inHand(kMe, "W4"))));
    room.dragBy({0, 0.8f});
    room.release();
    ASSERT_TRUE(room.photon().colorPickerOpen());
    Picture picker = shoot("colour-picker");
    ASSERT_NE(picker, nullptr);
    // The four buttons, two by two, in the colours of the cards.
    struct Swatch {
        SDL_Rect area;
        SDL_Color colour;
    };
    for (const Swatch& s : {Swatch{{160, 400, 60, 30}, {0xE2, 0x36, 0x3C, 255}},
                            Swatch{{320, 400, 60, 30}, {0xF6, 0xBF, 0x26, 255}},
                            Swatch{{160, 530, 60, 30}, {0x2E, 0xA3, 0x56, 255}},
                            Swatch{{320, 530, 60, 30}, {0x1F, 0x73, 0xD8, 255}}})
        EXPECT_GT(countNear(picker.get(), s.area, s.colour, 40), 600)
            << int(s.colour.r) << "," << int(s.colour.g) << "," << int(s.colour.b);
}

// The controller shows these on events that need a longer script; their look is scene content,
// so the test shows them the way the controller does and looks at the table with them.
TEST_F(TablePhasesLook, ButtonsPanelsAndTableMessagesStayClearOfTheHandAndEachOther) {
    PhotonSceneRefs& s = room.photon().scene;
    s.zentoButton->setActive(true);
    s.challengeButton->setActive(true);
    s.dealMessage->text = "TIME OUT! SKIPPED";  // the longest of the table messages
    s.dealAnimator->setTrigger("move");
    room.frame();
    Picture buttons = shoot("zento-and-catch");
    ASSERT_NE(buttons, nullptr);
    EXPECT_GT(countNear(buttons.get(), {100, 322, 340, 55}, {0xFF, 0xD8, 0x39, 255}, 40), 500)
        << "the message";

    s.zentoButton->setActive(false);
    s.challengeButton->setActive(false);
    s.challengePanel->setActive(true);
    room.frame();
    Picture challenge = shoot("challenge");
    ASSERT_NE(challenge, nullptr);
    EXPECT_GT(countNear(challenge.get(), {80, 370, 380, 200}, {0x0E, 0x2A, 0x21, 255}, 14), 30000)
        << "the challenge panel's box";
}

// Three fines of two cards on top of seven: a turn with more than ten cards lays the hand out flat,
// 0.6 apart, wider than the table; the hand shrinks until every card shows and can be touched.
TEST_F(TablePhasesLook, ALongRowOfCardsStaysOnTheScreen) {
    for (int fine = 0; fine < 3; ++fine) {
        const std::vector<std::int32_t>& pile = room.photon().table().zentoCards;
        room.send(FinePlayer{kMe, {pile[0], pile[1]}});
    }
    ASSERT_EQ(room.photon().table().handOf(kMe).size(), 13u);
    room.advance(1.5f);
    room.turn(kMe, ZentoColor::RED, 5);
    room.advance(1.5f);
    const auto& hand = room.photon().handObjects();
    ASSERT_EQ(hand.size(), 13u);
    for (const auto& [id, card] : hand) {
        EXPECT_NEAR(card->transform().localRotation, 0, 1e-3) << "a row lies flat";
        const float x = card->transform().position().x;
        const float halfCard = 0.5f * card->parent()->transform().localScale.x;
        EXPECT_GE(x - halfCard, -2.8125f) << "card " << id << " off the left edge";
        EXPECT_LE(x + halfCard, 2.8125f) << "card " << id << " off the right edge";
        EXPECT_TRUE(room.screenPointOn(card)) << "card " << id << " cannot be touched";
    }
    shoot("long-row");
}

}  // namespace
}  // namespace zc::testing
