// The text that names where two copies of the table part: what a reader of a failed match's
// report relies on to find the field and the values.
#include <gtest/gtest.h>

#include "rules/TableDifference.h"

namespace zc::test {
namespace {

// Builds a new table on each call, so a test can change one side and compare it with an untouched
// one.
ZentoTable dealt() {
    ZentoTable t;
    t.zentoPlayers = {1, 2};
    t.zentoPlayersCard = {{1, {3, 4}}, {2, {5}}};
    t.zentoCards = {6, 7};
    t.zentoDiscardPile = {8};
    return t;
}

TEST(TableDifferenceTest, EqualTablesHaveNone) {
    EXPECT_EQ(describeDifference(dealt(), dealt()), "");
    EXPECT_EQ(describeDifference(ZentoTable{}, ZentoTable{}), "");
}

TEST(TableDifferenceTest, NamesEachDifferingFieldWithBothValuesInOrder) {
    ZentoTable right = dealt();
    right.zentoGamePlayerIndex = 1;
    right.isDirectionLeft = false;
    right.zentoDiscardPile = {8, 9};
    // The order is the report's own, not that of the changes: the discard pile was changed last
    // but comes first. Lists print as size[cards] and booleans as 1 or 0.
    EXPECT_EQ(describeDifference(dealt(), right),
              "discard pile: 1[8] | 2[8 9]; turn index: 0 | 1; direction left: 1 | 0");
}

TEST(TableDifferenceTest, NamesTheHandThatDiffersOrIsMissingOnEitherSide) {
    ZentoTable left = dealt();
    ZentoTable right = dealt();
    // Covers three cases at once: hand 1 differs, hand 2 exists only on the left and hand 7 only
    // on the right. Hands from both sides are reported in one run by ascending player id.
    right.zentoPlayersCard = {{1, {3}}, {7, {2}}};
    EXPECT_EQ(describeDifference(left, right),
              "hand of 1: 2[3 4] | 1[3]; hand of 2: 1[5] | missing; hand of 7: missing | 1[2]");
}

TEST(TableDifferenceTest, CutsLongListsAfterTheFirstCards) {
    ZentoTable left;
    ZentoTable right;
    for (int card = 0; card < 20; ++card) left.zentoCards.push_back(card);
    // The count in front stays the true size, 20, although only the first twelve cards are listed.
    EXPECT_EQ(describeDifference(left, right), "draw pile: 20[0 1 2 3 4 5 6 7 8 9 10 11 ...] | 0[]");
}

TEST(TableDifferenceTest, OptionalFieldsShowNoneWhenUnset) {
    ZentoTable right;
    right.highlights = std::array<std::int32_t, 4>{2, 0, 1, 0};
    EXPECT_EQ(describeDifference(ZentoTable{}, right), "highlights: none | 2,0,1,0");
}

}  // namespace
}  // namespace zc::test
