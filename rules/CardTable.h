// The card-attribute table of the main game: what each card id 0..107 is.
//
// Card ids are the only thing the rules and the network pass around; a card's colour, value and kind are
// always read from `zentoCardsViews[id]`, never worked out from the id. Beside the 108 templates the table
// holds the coloured wild templates that replace a black wild on the discard pile once its colour is
// chosen: one list for WILD_CARD and one for DRAW_FOUR, searched in list order.
//
// Layout of `standard()` (a choice of this table, nothing may rely on it): four colour blocks of 25 ids,
// RED 0..24, YELLOW 25..49, GREEN 50..74, BLUE 75..99. Inside block b (base 25*b): ZERO at +0, ONE..NINE
// twice each at +1..+18 (ONE, ONE, TWO, TWO, ...), DRAW_TWO +19/+20, REVERSE +21/+22, SKIP +23/+24.
// Then WILD_CARD 100..103 and DRAW_FOUR 104..107, all BLACK.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "rules/Card.h"

namespace zc {

inline constexpr int TOTAL_ZENTO_CARDS = 108;

struct CardTable {
    // Template per card id; at least TOTAL_ZENTO_CARDS of them.
    std::vector<Card> zentoCardsViews;
    // Coloured WILD_CARD and DRAW_FOUR templates, one per colour RED..BLUE.
    std::vector<Card> zentoWildCardsViews;
    std::vector<Card> zentoWildFourCardsViews;

    // The deck the game ships with (layout above). Built once, never changed.
    static const CardTable& standard();

    // True for 0 <= id < TOTAL_ZENTO_CARDS when the table holds a template for it. Inline with at():
    // every rule step and bot turn asks them for each card it looks at. The templates are measured in
    // bytes: their count would cost a division by the size of a Card on every call.
    bool validId(int id) const {
        const auto bytes =
            static_cast<std::size_t>(reinterpret_cast<const char*>(std::to_address(zentoCardsViews.end())) -
                                     reinterpret_cast<const char*>(zentoCardsViews.data()));
        return static_cast<unsigned>(id) < static_cast<unsigned>(TOTAL_ZENTO_CARDS) &&
               static_cast<std::size_t>(id) * sizeof(Card) < bytes;
    }
    // The template of a valid id; an invalid id is a programmer's mistake and stops the program.
    const Card& at(int id) const {
        if (!validId(id)) unknownId(id);
        return zentoCardsViews[static_cast<std::size_t>(id)];
    }

    // First template with that colour in the draw-four list (isDrawFour) or the wild list; none if no
    // entry carries the colour.
    std::optional<Card> coloredWild(int color, bool isDrawFour) const;

private:
    [[noreturn]] static void unknownId(int id);
};

}  // namespace zc
