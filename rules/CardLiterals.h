// Card literals for tests and tools: "R7", "Y0", "G+2", "BR" (blue reverse), "BS" (blue skip), "W", "W4".
//
// A literal is a colour letter R/Y/G/B followed by a digit, "+2", "R" or "S"; or "W" (WILD_CARD) or "W4"
// (DRAW_FOUR). Parsing looks the card up in a CardTable, so literals stay independent of the id layout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/CardTable.h"

namespace zc {

// The colour and value a literal names; none when it is not a literal.
std::optional<Card> parseCardLiteral(std::string_view literal);

// First id (ascending) whose template matches the literal and which is not in `used`; none if no such id.
std::optional<int> findCardId(const CardTable& cards, std::string_view literal,
                              const std::vector<int>& used = {});

// Ids for a space-separated list ("R7 R7 W4"): each literal gets an id not yet in `used` nor taken by an
// earlier literal of the list, and the chosen ids are appended to `used`. A literal that cannot be
// satisfied is a programmer's mistake and stops the program.
std::vector<int> cardIds(const CardTable& cards, std::string_view literals, std::vector<int>& used);
std::vector<int> cardIds(const CardTable& cards, std::string_view literals);

// The literal of a card id ("G+2", "W4"); "?" for an id the table does not know.
std::string cardLiteral(const CardTable& cards, int id);
// The literal of a template; a coloured wild prints as "W"/"W4" followed by its colour letter ("W4G").
std::string cardLiteral(const Card& card);

}  // namespace zc
