// The one apply of an event to the table: the cases where it does more, or less, than run a
// single rule step.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "rules/ApplyEvent.h"

namespace zc::test {
namespace {

// Passes hand-built events to applyEvent on a small scripted table and reads the StepResult beside
// the table. The result carries what the caller must act on: whether the event was ignored, what
// to send, who moves next and whom to fine. Within a test the same table takes the events in turn,
// so a later check builds on what an earlier event left.
TEST(ApplyEventTest, TheFirstCardHandsOutTheFirstTurnOnlyOnceItLies) {
    TableScene s;
    s.seat({10, 11, 12});
    s.drawPile("R5 B1 B2");
    ScriptedRandom random;
    // G7 is not among the three cards of the pile, so the refusal must leave the table without a
    // current card and give no player the turn.
    const int offThePile = s.id("G7");
    const StepResult refused = applyEvent(s.table, s.cards, DrawnBeginCard{11, offThePile}, random);
    EXPECT_TRUE(refused.ignored);
    EXPECT_TRUE(refused.sends.empty());
    EXPECT_FALSE(s.table.currentZentoCard);

    const StepResult placed =
        applyEvent(s.table, s.cards, DrawnBeginCard{11, s.table.zentoCards.front()}, random);
    ASSERT_FALSE(placed.ignored) << placed.reason;
    EXPECT_EQ(placed.nextPlayerId, 11);
    EXPECT_EQ(placed.sends.size(), 2u);  // the turn and what it must match
}

TEST(ApplyEventTest, ACatchThatStandsNamesWhomTheMasterFines) {
    TableScene s;
    s.seat({10, 11});
    s.hand(11, "R7");
    s.table.challengeZentoPlayerId = 11;
    ScriptedRandom random;
    const StepResult caught = applyEvent(s.table, s.cards, ChallengeZentoPlayer{11}, random);
    ASSERT_FALSE(caught.ignored) << caught.reason;
    EXPECT_EQ(caught.finePlayerId, 11);

    // Player 10 was not marked as catchable, so no one may be named here.
    const StepResult stale = applyEvent(s.table, s.cards, ChallengeZentoPlayer{10}, random);
    EXPECT_FALSE(stale.finePlayerId);
}

TEST(ApplyEventTest, EventsOfTheRoomAreNotTheTables) {
    TableScene s;
    s.seat({10, 11});
    const ZentoTable before = s.table;
    ScriptedRandom random;
    for (const MatchEvent& e : {MatchEvent{OfflinePlayerJoined{10, 40, 0}},
                                MatchEvent{SendZentoMessage{"ZENTO", 10}}, MatchEvent{SendMessage{"hi"}}}) {
        EXPECT_TRUE(applyEvent(s.table, s.cards, e, random).ignored);
        EXPECT_EQ(s.table, before);
    }
}

}  // namespace
}  // namespace zc::test
