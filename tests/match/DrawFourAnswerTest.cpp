// The answer to a wild draw four on the device whose player must give it: accept, challenge, or
// let the turn run out (which challenges).
#include <gtest/gtest.h>

#include "match/PhotonManager.h"
#include "table/CardMotion.h"
#include "tests/match/ScriptedRoom.h"

namespace zc::testing {
namespace {

constexpr std::int32_t kMe = 1;
constexpr std::int32_t kRival = 2;

enum class Answer { YES, NO, TIME_OUT };

struct AnswerCase {
    const char* name;
    Answer answer;
    std::int32_t heldFlag;
    EventCode sent;
    std::int32_t drawer;
    std::size_t cards;
    bool iPlayNow;
};

class DrawFourAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DrawFourAnswer, SendsThePenaltyFromTheTopOfThePileAndHandsTheTurnOn) {
    const AnswerCase& c = GetParam();
    ScriptedRoom r;
    // The rival moves first and plays its draw four on the device's player, naming blue. Every
    // device tells from the rival's hand whether it held the red on top.
    const char* rivalHand = c.heldFlag == 1 ? "W4 R1 R2 R3 R4 R8 R9" : "W4 B2 B3 B4 B8 B9 Y8";
    r.deal({{kMe, kRival}, {"B7 G3 Y9 Y2 G8 B1 R6", rivalHand}, "R5", "G1 G2 G4 G5 G6 G7 Y1"});
    r.turn(kRival, ZentoColor::RED, 5);
    r.send(PushedWildFourCard{kRival, r.inHand(kRival, "W4"), ZentoColor::BLUE, c.heldFlag == 1}, kRival);
    ASSERT_TRUE(r.photon().challengePanelOpen());
    const std::vector<std::int32_t> pile = r.photon().table().zentoCards;
    const auto mark = r.mark();

    switch (c.answer) {
        case Answer::YES:
            ASSERT_TRUE(r.click(r.buttonIn(r.photon().scene.challengePanel, "YesButton")));
            break;
        case Answer::NO:
            ASSERT_TRUE(r.click(r.buttonIn(r.photon().scene.challengePanel, "NoButton")));
            break;
        case Answer::TIME_OUT:
            r.advance(r.photon().TURN_DELAY - 1.0f);
            EXPECT_TRUE(r.codesSince(mark).empty());
            EXPECT_TRUE(r.photon().challengePanelOpen());
            r.advance(1.5f);
            break;
    }
    r.frame();
    EXPECT_FALSE(r.photon().challengePanelOpen());
    ASSERT_EQ(r.codesSince(mark), std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.sent)});
    std::vector<std::int32_t> expected{c.drawer};
    expected.insert(expected.end(), pile.begin(), pile.begin() + static_cast<std::ptrdiff_t>(c.cards));
    EXPECT_EQ(words(r.raisedSince(mark)[0].payload), expected);

    // The device applied its own answer: the cards are in the drawer's hand, once each, and the
    // device's card objects match its hand.
    const ZentoTable& t = r.photon().table();
    const std::int32_t other = c.drawer == kMe ? kRival : kMe;
    EXPECT_EQ(t.handOf(c.drawer).size(), (c.drawer == kRival ? 6u : 7u) + c.cards);
    EXPECT_EQ(t.handOf(other).size(), other == kRival ? 6u : 7u);
    EXPECT_EQ(r.photon().handObjects().size(), t.handOf(kMe).size());
    EXPECT_EQ(t.hasSameColorCards, SAME_COLOR_CARDS_UNSET);
    // A challenge settles the draw four; an accepted one only clears the held-colour flag.
    if (c.answer != Answer::NO) {
        EXPECT_EQ(t.draw4SentPlayerId, NO_DRAW4_SENT_PLAYER_ID);
    }

    EXPECT_EQ(r.photon().isLocalTurn(), c.iPlayNow);
    EXPECT_EQ(t.currentPlayer(), c.iPlayNow ? kMe : kRival);
    if (c.iPlayNow) {
        // Against the chosen blue: the two blue cards rise, without a new turn announcement.
        r.advance(0.6f);
        EXPECT_EQ(r.photon().playableObjects().size(), 2u);
        const std::int32_t blue = r.inHand(kMe, "B7");
        ASSERT_TRUE(r.press(r.handCard(blue)));
        r.dragBy({0, 0.8f});
        r.release();
        ASSERT_TRUE(r.lastRaised(EventCode::PUSHED_ZENTO_CARD));
        EXPECT_EQ(words(r.lastRaised(EventCode::PUSHED_ZENTO_CARD)->payload),
                  (std::vector<std::int32_t>{kMe, blue}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DrawFourAnswer,
    ::testing::Values(
        AnswerCase{"challengeAFairFour", Answer::YES, 0, EventCode::DRAW_SIX_CARDS, kMe, 6, false},
        AnswerCase{"challengeAnUnfairFour", Answer::YES, 1, EventCode::DRAW_FOUR_CARDS, kRival, 4, true},
        AnswerCase{"accept", Answer::NO, 1, EventCode::NO_CHALLENGE, kMe, 4, false},
        AnswerCase{"timeOutChallenges", Answer::TIME_OUT, 0, EventCode::DRAW_SIX_CARDS, kMe, 6, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zc::testing
