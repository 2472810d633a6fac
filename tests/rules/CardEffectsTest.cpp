// Playing number, action and wild cards: the table changes and what the master announces.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "rules/CardEffects.h"
#include "rules/Shuffle.h"

namespace zc::test {
namespace {

using Color = Card::ZentoCardColor;

Announcement turn(int player) {
    return {EventCode::PLAYER_TURN, {player}, Sender::MASTER};
}
Announcement highlight(int player, int color, int value) {
    return {EventCode::HIGHLIGHT_CARD, {player, color, 1, value}, Sender::MASTER};
}
Announcement skipped(int player) {
    return {EventCode::PLAYER_SKIPPED, {player}, Sender::MASTER};
}

class CardEffectsTest : public RulesFixture {
protected:
    ScriptedRandom random;
    StepResult play(int player, std::string_view literal) {
        return onPushedZentoCard(table, cards, player, findInHand(player, literal), random);
    }
    int findInHand(int player, std::string_view literal) {
        for (int id : table.handOf(player))
            if (cardLiteral(cards, id) == literal) return id;
        ADD_FAILURE() << literal << " not in hand of " << player;
        return -1;
    }
};

TEST_F(CardEffectsTest, NumberCardGoesOnTheDiscardPileAndPassesTheTurn) {
    seat({1, 2, 3}, 0);
    hand(1, "G4 R2");
    top("R7");
    table.lastChallengedPlayerId = 2;
    const StepResult r = play(1, "R2");
    EXPECT_EQ(literals(table.handOf(1)), "G4");
    EXPECT_EQ(literals(table.zentoDiscardPile), "R7 R2");
    EXPECT_EQ(table.currentZentoCard, cards.at(table.zentoDiscardPile.back()));
    EXPECT_EQ(table.lastChallengedPlayerId, NO_CHALLENGE_PLAYER_ID);
    EXPECT_EQ(table.zentoGamePlayerIndex, 1);
    EXPECT_EQ(r.sends, (std::vector<Announcement>{turn(2), highlight(2, 0, 2)}));
    EXPECT_EQ(table.highlights, (std::array<std::int32_t, 4>{2, 0, 1, 2}));
    EXPECT_EQ(r.callCheckPlayerId, 1);
}

TEST_F(CardEffectsTest, APlayOutOfTurnLeavesTheTableAsItWas) {
    seat({1, 2, 3}, 0);
    hand(2, "R2 W");
    hand(3, "W4");
    top("R7");
    const ZentoTable before = table;
    EXPECT_TRUE(play(2, "R2").ignored);
    EXPECT_TRUE(onPushedWildCard(table, cards, 2, findInHand(2, "W"), 1).ignored);
    EXPECT_TRUE(onPushedWildFourCard(table, cards, 3, findInHand(3, "W4"), 1, 0).ignored);
    EXPECT_EQ(table, before);
}

TEST_F(CardEffectsTest, ANumberTypedCardWithAnActionValueActsAsANumber) {
    seat({1, 2, 3}, 0);
    Card odd = *parseCardLiteral("RS");
    odd.type = Card::Type::NUMBER_CARD;
    const StepResult r = whoShouldMoveNext(table, cards, odd, random);
    EXPECT_EQ(table.zentoGamePlayerIndex, 1);
    EXPECT_FALSE(r.skippedPlayerId);
    EXPECT_EQ(r.sends, (std::vector<Announcement>{turn(2), highlight(2, 0, 12)}));
}

TEST_F(CardEffectsTest, SkipPassesOverTheNextPlayer) {
    seat({1, 2, 3, 4}, 3);
    hand(4, "BS G1");
    top("B2");
    const StepResult r = play(4, "BS");
    EXPECT_EQ(r.messages, std::vector<std::string>{"SKIP"});
    EXPECT_EQ(r.skippedPlayerId, 1);
    EXPECT_EQ(table.zentoGamePlayerIndex, 1);
    EXPECT_EQ(r.sends, (std::vector<Announcement>{skipped(1), turn(2), highlight(2, 3, 12)}));
}

TEST_F(CardEffectsTest, ReverseTurnsBackAndMovesOnInTheNewDirection) {
    seat({1, 2, 3, 4}, 1);
    hand(2, "YR Y1");
    top("Y5");
    const StepResult r = play(2, "YR");
    EXPECT_EQ(r.messages, std::vector<std::string>{"REVERSE"});
    EXPECT_TRUE(r.directionFlipped);
    EXPECT_FALSE(table.isDirectionLeft);
    EXPECT_EQ(table.zentoGamePlayerIndex, 0);
    EXPECT_EQ(r.sends, (std::vector<Announcement>{turn(1), highlight(1, 1, 11)}));
}

TEST_F(CardEffectsTest, TwoPlayers) {
    struct Case {
        const char* card;
        int next;
    };
    for (const Case c : {Case{"RR", 2}, Case{"RS", 1}, Case{"R+2", 1}}) {
        TableScene s;
        s.seat({1, 2}, 0);
        s.hand(1, std::string(c.card) + " G1");
        s.hand(2, "B1");
        s.drawPile("Y1 Y2 Y3");
        s.top("R5");
        ScriptedRandom rnd;
        const StepResult r = onPushedZentoCard(s.table, s.cards, 1, s.table.handOf(1)[0], rnd);
        EXPECT_EQ(r.nextPlayerId, c.next) << c.card;
    }
}

TEST_F(CardEffectsTest, DrawTwoTakesTheTopTwoForTheVictimAndSkipsIt) {
    seat({1, 2, 3}, 0);
    hand(1, "G+2 R1");
    hand(2, "B1");
    drawPile("Y1 Y2 Y3");
    top("G5");
    const auto y = std::vector<std::int32_t>(table.zentoCards.begin(), table.zentoCards.begin() + 2);
    const StepResult r = play(1, "G+2");
    EXPECT_EQ(literals(table.zentoCards), "Y3");
    EXPECT_EQ(r.sends,
              (std::vector<Announcement>{{EventCode::DRAW_TWO_CARD, {2, y[0], y[1], 1, 1}, Sender::MASTER},
                                         turn(3),
                                         highlight(3, 2, 10)}));
    // Receipt: both already left the pile here, so only the hand changes.
    const StepResult got = onDrawTwoCard(table, 2, y[0], y[1], 1, 1);
    EXPECT_EQ(got.messages, std::vector<std::string>{"DRAW 2 CARDS"});
    EXPECT_EQ(literals(table.handOf(2)), "B1 Y1 Y2");
    EXPECT_EQ(literals(table.zentoCards), "Y3");
}

// Two devices with different generators: the master's SEND_DRAW_PILE and DRAW_TWO_CARD bring the other
// device to the same table, whatever it shuffled itself.
TEST_F(CardEffectsTest, DrawTwoOverARebuildLeavesDevicesEqual) {
    struct Case {
        const char* pile;
        int flag1, flag2;
    };
    for (const Case c : {Case{"Y1", 1, 0}, Case{"", 0, 0}}) {
        TableScene master;
        master.seat({1, 2, 3}, 0);
        master.hand(1, "G+2 R1");
        master.hand(2, "B1");
        master.drawPile(c.pile);
        master.top("G5 G6 G7 G8");
        TableScene other = master;
        const int card = master.table.handOf(1)[0];
        SeededRandom r1(1), r2(2);
        const StepResult m = onPushedZentoCard(master.table, master.cards, 1, card, r1);
        onPushedZentoCard(other.table, other.cards, 1, card, r2);
        EXPECT_TRUE(master.table.zentoDiscardPile.empty()) << c.pile;
        ASSERT_EQ(m.sends.size(), 4u);
        ASSERT_EQ(m.sends[0].code, EventCode::SEND_DRAW_PILE);
        const auto& d2 = m.sends[1];
        ASSERT_EQ(d2.code, EventCode::DRAW_TWO_CARD);
        EXPECT_EQ(d2.payload[3], c.flag1) << c.pile;
        EXPECT_EQ(d2.payload[4], c.flag2) << c.pile;
        // the rebuilt pile holds the whole discard pile and the G+2 played on it
        EXPECT_EQ(m.sends[0].payload.size(), 5u);
        if (c.flag1 == 1) {
            EXPECT_EQ(cardLiteral(cards, d2.payload[1]), "Y1");
        }
        EXPECT_EQ(d2.payload[c.flag1 == 1 ? 2 : 1], m.sends[0].payload[0]);

        for (TableScene* device : {&master, &other}) {
            onSendDrawPile(device->table, m.sends[0].payload);
            onDrawTwoCard(device->table, d2.payload[0], d2.payload[1], d2.payload[2], d2.payload[3],
                          d2.payload[4]);
        }
        EXPECT_EQ(master.table, other.table) << c.pile;
        EXPECT_EQ(master.table.handOf(2).size(), 3u);
        EXPECT_EQ(master.table.zentoCards.size(), c.flag1 == 1 ? 4u : 3u);
    }
}

TEST_F(CardEffectsTest, EmptyingTheHandEndsTheGameWithoutTheEffect) {
    seat({1, 2, 3}, 0);
    hand(1, "RS");
    top("R5");
    const StepResult r = play(1, "RS");
    EXPECT_EQ(r.finishedPlayerId, 1);
    EXPECT_TRUE(r.sends.empty());
    EXPECT_FALSE(r.callCheckPlayerId);
    EXPECT_EQ(table.zentoGamePlayerIndex, 0);
    EXPECT_EQ(literals(table.zentoDiscardPile), "R5 RS");
}

TEST_F(CardEffectsTest, PlaysThatDoNotFitTheTableChangeNothing) {
    seat({1, 2}, 0);
    hand(1, "R1 W G2");
    hand(2, "B1");
    top("R5");
    const ZentoTable before = table;
    const int notHeld = table.handOf(2)[0];
    const int wild = table.handOf(1)[1];
    EXPECT_TRUE(onPushedZentoCard(table, cards, 1, notHeld, random).ignored);
    EXPECT_TRUE(onPushedZentoCard(table, cards, 9, notHeld, random).ignored);
    EXPECT_TRUE(onPushedZentoCard(table, cards, 1, wild, random).ignored);
    EXPECT_TRUE(onPushedZentoCard(table, cards, 1, 200, random).ignored);
    EXPECT_TRUE(
        onPushedWildFourCard(table, cards, 1, wild, 2, 0).ignored);  // a plain wild, sent as a draw four
    EXPECT_TRUE(onDrawTwoCard(table, 9, 1, 2, 1, 1).ignored);
    EXPECT_EQ(table, before);
}

TEST_F(CardEffectsTest, WildCardShowsTheChosenColourAndAsksForItOnly) {
    seat({1, 2, 3}, 2);
    hand(3, "W R1");
    top("Y5");
    const int w = table.handOf(3)[0];
    const StepResult r = onPushedWildCard(table, cards, 3, w, toInt(Color::GREEN));
    EXPECT_EQ(table.currentZentoCard, cards.coloredWild(toInt(Color::GREEN), false));
    EXPECT_EQ(table.zentoDiscardPile.back(), w);
    EXPECT_EQ(table.zentoPlayerSelectedColor, 2);
    EXPECT_EQ(table.draw4SentPlayerId, 3);
    EXPECT_FALSE(table.isDrawFourWildCard);
    EXPECT_EQ(r.sends, (std::vector<Announcement>{turn(1), highlight(1, 2, -1)}));
    EXPECT_EQ(r.callCheckPlayerId, 3);
}

TEST_F(CardEffectsTest, DrawFourHandsTheAnswerToTheNextPlayerWithoutATurn) {
    seat({1, 2, 3}, 0);
    hand(1, "W4 R1");
    top("Y5");
    const StepResult r = onPushedWildFourCard(table, cards, 1, table.handOf(1)[0], toInt(Color::BLUE), 1);
    EXPECT_TRUE(r.sends.empty());
    EXPECT_EQ(r.answeringPlayerId, 2);
    EXPECT_EQ(table.zentoGamePlayerIndex, 1);
    EXPECT_EQ(table.hasSameColorCards, 1);
    EXPECT_TRUE(table.isDrawFourWildCard);
    EXPECT_EQ(table.currentZentoCard, cards.coloredWild(toInt(Color::BLUE), true));
}

TEST_F(CardEffectsTest, ALastWildEndsTheGameAtOnce) {
    seat({1, 2}, 0);
    hand(1, "W4");
    top("Y5");
    const StepResult r = onPushedWildFourCard(table, cards, 1, table.handOf(1)[0], toInt(Color::RED), 0);
    EXPECT_EQ(r.finishedPlayerId, 1);
    EXPECT_FALSE(r.answeringPlayerId);
    EXPECT_EQ(table.zentoGamePlayerIndex, 0);
}

TEST_F(CardEffectsTest, AColourWithoutATemplateKeepsThePreviousTopCard) {
    seat({1, 2}, 0);
    hand(1, "W R1");
    top("Y5");
    const Card yellowFive = *table.currentZentoCard;
    onPushedWildCard(table, cards, 1, table.handOf(1)[0], toInt(Color::BLACK));
    EXPECT_EQ(table.currentZentoCard, yellowFive);
    EXPECT_FALSE(applyColoredWild(table, cards, 9));
}

}  // namespace
}  // namespace zc::test
