// The attributes of one card, shared by both games.
//
// A plain value: the trick game reads `suit` and `value`, the main game reads `type`, `cardValue` and
// `cardColor`. Every field is a 32-bit enumeration so a card's attributes can be written into an int
// payload unchanged. The main game never moves Cards between devices, only card ids (see CardTable.h).
#pragma once

#include <cstdint>

namespace zc {

struct Card {
    enum class Suit : std::int32_t { SPADE = 0, HEART = 1, CLUB = 2, DIAMOND = 3 };
    enum class Type : std::int32_t { NUMBER_CARD = 0, ACTION_CARD = 1 };
    enum class CardValue : std::int32_t {
        TWO = 2,
        THREE = 3,
        FOUR = 4,
        FIVE = 5,
        SIX = 6,
        SEVEN = 7,
        EIGHT = 8,
        NINE = 9,
        TEN = 10,
        JACK = 11,
        QUEEN = 12,
        KING = 13,
        ACE = 14
    };
    enum class ZentoCardValue : std::int32_t {
        ZERO = 0,
        ONE = 1,
        TWO = 2,
        THREE = 3,
        FOUR = 4,
        FIVE = 5,
        SIX = 6,
        SEVEN = 7,
        EIGHT = 8,
        NINE = 9,
        DRAW_TWO = 10,
        REVERSE = 11,
        SKIP = 12,
        WILD_CARD = 13,
        DRAW_FOUR = 14
    };
    enum class ZentoCardColor : std::int32_t { RED = 0, YELLOW = 1, GREEN = 2, BLUE = 3, BLACK = 4 };

    // Third word of every HIGHLIGHT_CARD payload; receivers never read it.
    static constexpr std::int32_t CONSIDER_COLOR = 1;
    static constexpr std::int32_t NOT_CONSIDER_COLOR = 0;

    Suit suit = Suit::SPADE;
    CardValue value = CardValue::TWO;
    Type type = Type::NUMBER_CARD;
    ZentoCardValue cardValue = ZentoCardValue::ZERO;
    ZentoCardColor cardColor = ZentoCardColor::RED;

    bool operator==(const Card&) const = default;
};

// The int a payload carries for a colour or a value.
constexpr std::int32_t toInt(Card::ZentoCardColor c) {
    return static_cast<std::int32_t>(c);
}
constexpr std::int32_t toInt(Card::ZentoCardValue v) {
    return static_cast<std::int32_t>(v);
}

// WILD_CARD or DRAW_FOUR.
constexpr bool isWild(const Card& c) {
    return c.cardValue == Card::ZentoCardValue::WILD_CARD || c.cardValue == Card::ZentoCardValue::DRAW_FOUR;
}

// Only the type decides: a NUMBER_CARD carrying an action value is still played as a number card.
constexpr bool isAction(const Card& c) {
    return c.type == Card::Type::ACTION_CARD;
}

// Ranking points: face value for ZERO..NINE, 20 for DRAW_TWO/REVERSE/SKIP, 50 for the wilds.
constexpr int cardPoints(const Card& c) {
    const int v = toInt(c.cardValue);
    if (v <= 9) return v;
    if (isWild(c)) return 50;
    return 20;
}

}  // namespace zc
