// Which cards may be played, and the HIGHLIGHT_CARD payload that tells the next player what to match.
//
// A card is playable when its value equals the value to match, its colour equals the colour to match, or
// it is a wild. The value −1 (after a wild's colour was chosen) matches no card, so only that colour and
// the wilds remain. A DRAW_FOUR is always playable; whether it was fair is settled by the challenge.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/Card.h"
#include "rules/CardTable.h"
#include "rules/ZentoTable.h"

namespace zc {

// Value to match after a wild's colour was chosen.
inline constexpr std::int32_t NO_VALUE_TO_MATCH = -1;

// The short tests and targets here are inline: every play, draw and turn asks several of them.
inline bool isPlayable(const Card& card, std::int32_t colorToMatch, std::int32_t valueToMatch) {
    return toInt(card.cardValue) == valueToMatch || toInt(card.cardColor) == colorToMatch || isWild(card);
}

// The ids of hand that may be played, in hand order; ids the table does not know are left out.
std::vector<std::int32_t> playableCards(const CardTable& cards, const std::vector<std::int32_t>& hand,
                                        std::int32_t colorToMatch, std::int32_t valueToMatch);

// After a play test that found a card: the ZENTO button shows when the hand holds exactly two cards.
bool showsZentoButton(std::size_t handSize, std::size_t playableCount);

// The local hand is laid out flat in one row instead of lifted when it holds more than 10 cards.
bool usesHorizontalHighlight(std::size_t handSize);

// [player, colour, CONSIDER_COLOR, value].
inline std::array<std::int32_t, 4> highlightPayload(std::int32_t playerId, std::int32_t color,
                                                    std::int32_t value) {
    return {playerId, color, Card::CONSIDER_COLOR, value};
}

// Colour and value to match against a top card: its own colour and value. This covers a number card, a
// drawn card kept, a penalty drawn, DRAW_TWO (10), REVERSE (11), SKIP (12) and a time-out; after a
// time-out on a coloured wild the value is that wild's (13/14), which only the wilds match anyway.
struct MatchTarget {
    std::int32_t color;
    std::int32_t value;
};
inline MatchTarget matchTopCard(const Card& top) {
    return {toInt(top.cardColor), toInt(top.cardValue)};
}
// After a wild's colour was chosen: that colour, value −1.
inline MatchTarget matchChosenColor(std::int32_t chosenColor) {
    return {chosenColor, NO_VALUE_TO_MATCH};
}

// What the player to move must match now: the last HIGHLIGHT_CARD's colour and value when it was sent for
// this player, else the top card's own. A turn can begin without a HIGHLIGHT_CARD: the answering player
// plays at once after a won draw-four challenge, while `highlights` still names whoever was announced
// last, possibly this very player on an earlier turn. So while a draw four is on top the top card is
// matched whatever `highlights` says; every turn handed on after a draw four is announced against the
// top card anyway. None before the first card.
inline std::optional<MatchTarget> targetToMatch(const ZentoTable& table) {
    if (!table.currentZentoCard) return std::nullopt;
    const Card& top = *table.currentZentoCard;
    const bool drawFourOnTop = top.cardValue == Card::ZentoCardValue::DRAW_FOUR;
    if (!drawFourOnTop && table.highlights && (*table.highlights)[0] == table.currentPlayer())
        return MatchTarget{(*table.highlights)[1], (*table.highlights)[3]};
    return matchTopCard(top);
}

// checkPlayerHasSameColorCards: whether the player's hand holds a card of the top card's colour. This is
// the draw four's held-colour flag, asked while the draw four is still in the hand and the card it is
// played on still on top: by the sender for its claim and by every receiver for the value it keeps.
bool holdsColorOfTopCard(const ZentoTable& table, const CardTable& cards, std::int32_t playerId);

// A draw four waits for its answer (challenge or accept): nobody plays, draws or times out meanwhile.
inline bool drawFourAnswerPending(const ZentoTable& table) {
    return table.hasSameColorCards != SAME_COLOR_CARDS_UNSET;
}
// A wild turned up as the first card keeps its black template until the chooser names a colour.
inline bool firstCardColorPending(const ZentoTable& table) {
    return table.currentZentoCard && isWild(*table.currentZentoCard) &&
           table.currentZentoCard->cardColor == Card::ZentoCardColor::BLACK;
}

// Why the player may not take a turn's action (play, draw, give up the turn) now; nullptr when it may:
// it must be the player to move, on a table with a top card whose colour is known and no draw four
// waiting for its answer.
inline const char* turnActionRefusal(const ZentoTable& table, std::int32_t playerId) {
    if (table.currentPlayer() != playerId) return "not this player's turn";
    if (!table.currentZentoCard) return "no top card yet";
    if (firstCardColorPending(table)) return "the first card's colour is still to be chosen";
    if (drawFourAnswerPending(table)) return "a draw four is waiting for its answer";
    return nullptr;
}

// Receipt of HIGHLIGHT_CARD: every device keeps the payload.
inline void onHighlightCard(ZentoTable& table, const std::array<std::int32_t, 4>& payload) {
    table.highlights = payload;
}

}  // namespace zc
