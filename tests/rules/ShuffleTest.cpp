// The n/2-transposition shuffle and the SEND_DRAW_PILE it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "RulesFixture.h"
#include "rules/Shuffle.h"

namespace zc::test {
namespace {

TEST(ShuffleTest, MakesHalfAsManyTranspositionsAsIdsAndKeepsTheIds) {
    for (int n : {0, 1, 2, 5, 108}) {
        std::vector<std::int32_t> deck(static_cast<std::size_t>(n));
        std::iota(deck.begin(), deck.end(), 0);
        ScriptedRandom random;
        SeededRandom seeded(42);
        auto shuffled = deck;
        shuffleInPlace(shuffled, seeded);
        EXPECT_EQ(seeded.draws, 2 * (n / 2)) << n;  // 54 swaps, 108 draws, for the full deck
        auto sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, deck) << n;

        auto again = deck;
        shuffleInPlace(again, random);
        for (const auto& call : random.calls) EXPECT_EQ(call, std::make_pair(0, n));
    }
}

TEST(ShuffleTest, SwapsAtTheDrawnPositionsInDrawOrder) {
    std::vector<std::int32_t> deck = {10, 11, 12, 13, 14};
    ScriptedRandom random({0, 4, 2, 2});  // swap 0<->4, then 2<->2 which changes nothing
    shuffleInPlace(deck, random);
    EXPECT_EQ(deck, (std::vector<std::int32_t>{14, 11, 12, 13, 10}));
}

TEST(ShuffleTest, TheMasterSendsThePileEvenWhenThereIsNothingToShuffle) {
    for (std::vector<std::int32_t> deck : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{7}}) {
        ScriptedRandom random;
        const auto before = deck;
        const StepResult r = shuffleZentoCards(deck, random);
        EXPECT_EQ(deck, before);
        EXPECT_TRUE(random.calls.empty());
        ASSERT_EQ(r.sends.size(), 1u);
        EXPECT_EQ(r.sends[0], (Announcement{EventCode::SEND_DRAW_PILE, before, Sender::MASTER}));
    }
}

TEST(ShuffleTest, TablesThatReceiveTheSameDrawPileAgree) {
    TableScene a, b;
    a.drawPile("R1 R2 R3");
    a.top("G5 G6");
    b.drawPile("B9");
    const std::vector<std::int32_t> sent = {40, 2, 99, 3};
    onSendDrawPile(a.table, sent);
    onSendDrawPile(b.table, sent);
    EXPECT_EQ(a.table.zentoCards, sent);
    EXPECT_TRUE(a.table.zentoDiscardPile.empty());
    EXPECT_EQ(a.table.zentoCards, b.table.zentoCards);
    EXPECT_EQ(a.table.zentoDiscardPile, b.table.zentoDiscardPile);
}

}  // namespace
}  // namespace zc::test
