#include "rules/Legality.h"

namespace zc {

bool isPlayable(const Card& card, std::int32_t colorToMatch, std::int32_t valueToMatch) {
    return toInt(card.cardValue) == valueToMatch || toInt(card.cardColor) == colorToMatch || isWild(card);
}

std::vector<std::int32_t> playableCards(const CardTable& cards, const std::vector<std::int32_t>& hand,
                                        std::int32_t colorToMatch, std::int32_t valueToMatch) {
    std::vector<std::int32_t> out;
    for (auto id : hand)
        if (cards.validId(id) && isPlayable(cards.at(id), colorToMatch, valueToMatch)) out.push_back(id);
    return out;
}

bool showsZentoButton(std::size_t handSize, std::size_t playableCount) {
    return playableCount > 0 && handSize == 2;
}

bool usesHorizontalHighlight(std::size_t handSize) {
    return handSize > 10;
}

std::array<std::int32_t, 4> highlightPayload(std::int32_t playerId, std::int32_t color, std::int32_t value) {
    return {playerId, color, Card::CONSIDER_COLOR, value};
}

MatchTarget matchTopCard(const Card& top) {
    return {toInt(top.cardColor), toInt(top.cardValue)};
}

MatchTarget matchChosenColor(std::int32_t chosenColor) {
    return {chosenColor, NO_VALUE_TO_MATCH};
}

void onHighlightCard(ZentoTable& table, const std::array<std::int32_t, 4>& payload) {
    table.highlights = payload;
}

}  // namespace zc
