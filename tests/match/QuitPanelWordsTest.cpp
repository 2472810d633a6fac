// What the quit panel and the in-match menu say leaving costs: nothing before the deal, the
// stake during the play, and nothing again once the match is over and paid.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "match/PhotonManager.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;
// Every card red like the first card, so every play of the rounds is legal.
constexpr const char* kHand = "R1 R2 R3 R4 R6 R7 R8";

// In the order a match goes through them; reach plays a fresh room forward to the one asked for.
enum class Stage { BeforeTheDeal, DuringThePlay, AfterTheGameOver };

// Expects a room in which nothing has been dealt yet. Its assertions leave just this helper, so
// the calling test goes on after a failure here.
void reach(ScriptedRoom& r, Stage stage) {
    if (stage == Stage::BeforeTheDeal) return;
    // The rival sits after the dealer, moves first and plays out its seven cards.
    r.deal({{kMe, kRival}, {kHand, kHand}, "R5"});
    ASSERT_TRUE(r.photon().isGameStarted());
    if (stage == Stage::DuringThePlay) return;
    // The rival plays seven cards and this device six. As the rival moves first, its R8 ends the
    // match before this device has a seventh turn.
    r.playRounds({{kRival, kHand}, {kMe, firstCards(kHand, 6)}});
    // The match is not checked right after the last card: the game over is given 1.1 s to arrive.
    r.advance(1.1f);
    ASSERT_TRUE(r.photon().isGameOver());
}

// The key press is just queued by the feed; the frame after it is what lets the match react.
void pressBack(ScriptedRoom& r) {
    r.world().input().feedBack();
    r.frame();
}

struct Words {
    std::string message, detail, button;
};

// Copies the texts as they are now, so a later change of the panel does not alter the result.
Words quitPanelWords(ScriptedRoom& r) {
    const PhotonSceneRefs& scene = r.photon().scene;
    return {scene.quitMessage->text, scene.quitSubMessage->text, scene.quitButton->text};
}

// The name becomes the suffix of the test's name, so it may hold just letters, digits and
// underscores.
struct WordsCase {
    const char* name;
    Stage stage;
    Words panel;
    const char* menuEntry;
};

class QuitPanelWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(QuitPanelWords, SayWhatLeavingCostsAtThatStage) {
    const WordsCase& c = GetParam();
    ScriptedRoomOptions options;
    // Set before the room is built from the options. The 500 in the expected words of the middle
    // case comes from here, so the two must change together.
    options.bet = 500;
    ScriptedRoom r(options);
    reach(r, c.stage);
    pressBack(r);
    ASSERT_TRUE(r.photon().scene.quitPanel->activeInHierarchy());
    const Words shown = quitPanelWords(r);
    EXPECT_EQ(shown.message, c.panel.message);
    EXPECT_EQ(shown.detail, c.panel.detail);
    EXPECT_EQ(shown.button, c.panel.button);
    // The menu entry is a text of its own and need not match the panel's button: before the deal
    // one says "Leave" and the other "Quit".
    EXPECT_EQ(r.photon().scene.quitMenuText->text, c.menuEntry);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, QuitPanelWords,
    ::testing::Values(WordsCase{"beforeTheDeal",
                                Stage::BeforeTheDeal,
                                {"Do you want to leave?", "You will go back to the menu.", "Quit"},
                                "Leave"},
                      WordsCase{"duringThePlay",
                                Stage::DuringThePlay,
                                {"Do you want to Give Up?", "You will lose 500 bet coins", "Give Up"},
                                "Give Up"},
                      WordsCase{"afterTheGameOver",
                                Stage::AfterTheGameOver,
                                {"Leave the table?", "The match is over; your coins are paid.", "Leave"},
                                "Leave"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QuitPanelWordsAtTheEnd, APanelLeftOpenThroughTheLastCardStopsOfferingToGiveUp) {
    ScriptedRoom r;
    reach(r, Stage::DuringThePlay);
    // Six rounds leave each player with R8 alone, so the match is one card from its end when the
    // panel opens.
    r.playRounds({{kRival, firstCards(kHand, 6)}, {kMe, firstCards(kHand, 6)}});
    pressBack(r);
    ASSERT_EQ(r.photon().scene.quitMessage->text, "Do you want to Give Up?");
    // Back is not pressed again after this card, so the new words must reach a panel that is
    // already open.
    r.playRounds({{kRival, "R8"}});
    r.advance(1.1f);
    ASSERT_TRUE(r.photon().isGameOver());
    // The detail line is left out because this room is built without setting a bet.
    EXPECT_EQ(r.photon().scene.quitMessage->text, "Leave the table?");
    EXPECT_EQ(r.photon().scene.quitButton->text, "Leave");
}

}  // namespace
}  // namespace zc::testing
