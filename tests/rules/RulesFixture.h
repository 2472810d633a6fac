// Scenario helpers for rule tests: build a table from card literals and script the random numbers.
//
//   TableScene s;
//   s.seat({1, 2, 3});
//   s.hand(1, "R7 R7 G+2");   // two different red-seven ids
//   s.drawPile("B5 W4");      // "B5" on top
//   s.top("R5");              // discard pile ends with a red five, currentZentoCard follows
//
// Every literal takes the lowest id of its kind that no earlier literal of the same scene took, so one
// id never appears twice in a scene. RulesFixture is the gtest fixture form; a TEST_P fixture can
// inherit TableScene itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/CardLiterals.h"
#include "rules/CardTable.h"
#include "rules/RandomSource.h"
#include "rules/ZentoTable.h"
#include "tests/support/ScriptedRandom.h"

namespace zc::test {

struct TableScene {
    const CardTable& cards = CardTable::standard();
    ZentoTable table;
    std::vector<int> used;

    // Fresh ids for space-separated literals.
    std::vector<int> ids(std::string_view literals) { return cardIds(cards, literals, used); }
    int id(std::string_view literal) { return ids(literal).at(0); }

    void seat(std::vector<int> players, int index = 0, bool directionLeft = true) {
        table.zentoPlayers = std::move(players);
        table.zentoGamePlayerIndex = index;
        table.isDirectionLeft = directionLeft;
        for (int p : table.zentoPlayers) table.zentoPlayersCard[p];
    }
    // Appends the literals to the player's hand (creating it).
    std::vector<int> hand(int player, std::string_view literals) {
        auto got = ids(literals);
        auto& h = table.zentoPlayersCard[player];
        h.insert(h.end(), got.begin(), got.end());
        return got;
    }
    // Replaces the draw pile; the first literal is the top.
    std::vector<int> drawPile(std::string_view literals) { return table.zentoCards = ids(literals); }
    // Appends to the discard pile and makes the last card the top card.
    std::vector<int> top(std::string_view literals) {
        auto got = ids(literals);
        table.zentoDiscardPile.insert(table.zentoDiscardPile.end(), got.begin(), got.end());
        if (!got.empty()) table.currentZentoCard = cards.at(got.back());
        return got;
    }
    // A black wild ("W" or "W4") on the discard pile whose colour was chosen.
    int topWild(std::string_view literal, Card::ZentoCardColor chosen) {
        const int w = id(literal);
        table.zentoDiscardPile.push_back(w);
        table.currentZentoCard =
            cards.coloredWild(toInt(chosen), cards.at(w).cardValue == Card::ZentoCardValue::DRAW_FOUR);
        table.zentoPlayerSelectedColor = toInt(chosen);
        return w;
    }
    // "R7 G+2" for a list of ids, for readable assertions.
    std::string literals(const std::vector<int>& list) const {
        std::string out;
        for (int i : list) out += (out.empty() ? "" : " ") + cardLiteral(cards, i);
        return out;
    }
};

class RulesFixture : public ::testing::Test, protected TableScene {};

}  // namespace zc::test
