// The trick game's 52 card ids and what each one is.
//
// Ids come in four blocks of 13, one per suit: spades 0-12, hearts 13-25, clubs 26-38,
// diamonds 39-51. Within a block values descend (id % 13 == 14 - value), so id 0 is the ace of
// spades. The layout is what the rules lean on: a sorted hand keeps each suit in one run of
// neighbouring positions, highest card first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/Card.h"

namespace zc::trick {

using Suit = Card::Suit;
using Value = Card::CardValue;
using Hand = std::vector<std::int32_t>;  // card ids, kept sorted ascending

inline constexpr int kDeckSize = 52;
inline constexpr int kSuitBlock = 13;
inline constexpr std::int32_t kAceOfSpades = 0;
// The suit of each block, in id order.
inline constexpr std::array<Suit, 4> kBlockSuits{Suit::SPADE, Suit::HEART, Suit::CLUB, Suit::DIAMOND};

constexpr bool isCardId(std::int32_t id) {
    return id >= 0 && id < kDeckSize;
}
// Both need a valid id.
constexpr Suit suitOf(std::int32_t id) {
    return kBlockSuits[static_cast<std::size_t>(id / kSuitBlock)];
}
constexpr int valueOf(std::int32_t id) {
    return 14 - id % kSuitBlock;
}
constexpr int blockOf(Suit suit) {
    for (int b = 0; b < 4; ++b)
        if (kBlockSuits[static_cast<std::size_t>(b)] == suit) return b;
    return 0;
}
// The id of a suit and value (TWO..ACE); none for a value out of range.
constexpr std::optional<std::int32_t> cardIdOf(Suit suit, int value) {
    if (value < 2 || value > 14) return std::nullopt;
    return blockOf(suit) * kSuitBlock + (14 - value);
}
// The Card of an id: suit and value set, the main game's fields left at their defaults.
Card trickCard(std::int32_t id);

// "A♠"-style names are for people; logs and test messages use "AS", "10H", "2D", "QC".
std::string cardName(std::int32_t id);
// Space-separated names ("AS KH 2D") to ids; throws std::invalid_argument on a bad name.
Hand cardsFromNames(const std::string& names);

// Where a suit sits in a sorted hand: first and last position of its run.
struct SuitRun {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t count() const { return last - first + 1; }
};
std::optional<SuitRun> suitRun(const Hand& hand, Suit suit);
bool holdsSuit(const Hand& hand, Suit suit);
bool holdsCard(const Hand& hand, std::int32_t id);
// Inserts keeping the hand sorted.
void addSorted(Hand& hand, std::int32_t id);

}  // namespace zc::trick
