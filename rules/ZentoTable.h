// The replicated table of the main game: one copy per device, kept equal by applying the same events in
// the same order (see the rule steps in CardEffects.h, Drawing.h, FirstCard.h, TurnOrder.h).
//
// Every list holds card ids. `zentoCards` is the draw pile with item 0 on top; `zentoDiscardPile` grows at
// the end, so its last item is the most recent play. Hands are keyed by player id in a std::map, so
// iteration (and the digest) is in ascending player id whatever order hands arrived in. The turn order
// is `zentoPlayers`; `zentoGamePlayerIndex` points into it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "rules/Card.h"

namespace zc {

// "None" values of the challenge fields.
inline constexpr std::int32_t NO_CHALLENGE_PLAYER_ID =
    -999;  // challengeZentoPlayerId, lastChallengedPlayerId
inline constexpr std::int32_t NO_DRAW4_SENT_PLAYER_ID = -1111;  // draw4SentPlayerId
inline constexpr std::int32_t SAME_COLOR_CARDS_UNSET = -1;      // hasSameColorCards

struct ZentoTable {
    std::vector<std::int32_t> zentoCards;
    std::vector<std::int32_t> zentoDiscardPile;
    std::map<std::int32_t, std::vector<std::int32_t>> zentoPlayersCard;
    std::vector<std::int32_t> zentoPlayers;
    std::int32_t zentoGamePlayerIndex = 0;
    bool isDirectionLeft = true;
    // Template of the top card; after a wild's colour was chosen, the coloured wild of that colour.
    std::optional<Card> currentZentoCard;
    // Last HIGHLIGHT_CARD payload: player, colour, CONSIDER_COLOR, value.
    std::optional<std::array<std::int32_t, 4>> highlights;
    std::int32_t zentoPlayerSelectedColor = 0;
    std::int32_t draw4SentPlayerId = NO_DRAW4_SENT_PLAYER_ID;
    std::int32_t hasSameColorCards = SAME_COLOR_CARDS_UNSET;
    std::int32_t challengeZentoPlayerId = NO_CHALLENGE_PLAYER_ID;
    std::int32_t lastChallengedPlayerId = NO_CHALLENGE_PLAYER_ID;
    bool isDrawFourWildCard = false;

    bool operator==(const ZentoTable&) const = default;

    // FNV-1a over every field in declaration order; equal tables give equal digests.
    std::uint64_t digest() const;

    // The id at zentoGamePlayerIndex; none when the index is outside zentoPlayers.
    std::optional<std::int32_t> currentPlayer() const;
    // The player's hand; an empty list for a player without one.
    const std::vector<std::int32_t>& handOf(std::int32_t playerId) const;
    // The player's hand to change; nullptr for a player without one.
    std::vector<std::int32_t>* findHand(std::int32_t playerId);
    bool isSeated(std::int32_t playerId) const;
};

// Removes the first occurrence of id from list; false when it is not there.
bool removeFirst(std::vector<std::int32_t>& list, std::int32_t id);

}  // namespace zc
