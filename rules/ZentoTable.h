// The replicated table of the main game: one copy per device, kept equal by applying the same events in
// the same order (see the rule steps in CardEffects.h, Drawing.h, FirstCard.h, TurnOrder.h).
//
// Every list holds card ids. `zentoCards` is the draw pile with item 0 on top; `zentoDiscardPile` grows at
// the end, so its last item is the most recent play. Hands are keyed by player id in a sorted list, so
// iteration (and the digest) is in ascending player id whatever order hands arrived in. The turn order
// is `zentoPlayers`; `zentoGamePlayerIndex` points into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "rules/Card.h"

namespace zc {

// "None" values of the challenge fields.
inline constexpr std::int32_t NO_CHALLENGE_PLAYER_ID =
    -999;  // challengeZentoPlayerId, lastChallengedPlayerId
inline constexpr std::int32_t NO_DRAW4_SENT_PLAYER_ID = -1111;  // draw4SentPlayerId
inline constexpr std::int32_t SAME_COLOR_CARDS_UNSET = -1;      // hasSameColorCards

// Hands by player id, walked in ascending id. A table seats four players at most, so a sorted flat list
// finds a hand faster than a tree and copies in one block per hand.
class HandsByPlayer {
public:
    using value_type = std::pair<std::int32_t, std::vector<std::int32_t>>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    HandsByPlayer() = default;
    // Like a std::map: the first entry of a repeated id wins.
    HandsByPlayer(std::initializer_list<value_type> entries) {
        for (const auto& e : entries)
            if (find(e.first) == end()) (*this)[e.first] = e.second;
    }

    // The player's hand, added empty when missing.
    std::vector<std::int32_t>& operator[](std::int32_t playerId) {
        const auto it = lowerBound(playerId);
        if (it != entries_.end() && it->first == playerId) return it->second;
        return entries_.insert(it, value_type{playerId, {}})->second;
    }
    iterator find(std::int32_t playerId) {
        const auto it = lowerBound(playerId);
        return it != entries_.end() && it->first == playerId ? it : entries_.end();
    }
    const_iterator find(std::int32_t playerId) const {
        return const_cast<HandsByPlayer&>(*this).find(playerId);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Room for n hands, so that seating them moves none.
    void reserve(std::size_t n) { entries_.reserve(n); }
    void clear() { entries_.clear(); }
    // Removes the player's hand; false when there was none.
    bool erase(std::int32_t playerId) {
        const auto it = find(playerId);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }

    bool operator==(const HandsByPlayer&) const = default;

private:
    iterator lowerBound(std::int32_t playerId) {
        auto it = entries_.begin();
        while (it != entries_.end() && it->first < playerId) ++it;
        return it;
    }

    std::vector<value_type> entries_;
};

struct ZentoTable {
    std::vector<std::int32_t> zentoCards;
    std::vector<std::int32_t> zentoDiscardPile;
    HandsByPlayer zentoPlayersCard;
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

    // The id at zentoGamePlayerIndex; none when the index is outside zentoPlayers. Inline: every step
    // asks it.
    std::optional<std::int32_t> currentPlayer() const {
        if (zentoGamePlayerIndex < 0 || static_cast<std::size_t>(zentoGamePlayerIndex) >= zentoPlayers.size())
            return std::nullopt;
        return zentoPlayers[static_cast<std::size_t>(zentoGamePlayerIndex)];
    }
    // The player's hand; an empty list for a player without one. Inline with findHand: most steps and
    // every bot turn look a hand up.
    const std::vector<std::int32_t>& handOf(std::int32_t playerId) const {
        static const std::vector<std::int32_t> kNoHand;
        const auto it = zentoPlayersCard.find(playerId);
        return it == zentoPlayersCard.end() ? kNoHand : it->second;
    }
    // The player's hand to change; nullptr for a player without one.
    std::vector<std::int32_t>* findHand(std::int32_t playerId) {
        const auto it = zentoPlayersCard.find(playerId);
        return it == zentoPlayersCard.end() ? nullptr : &it->second;
    }
    bool isSeated(std::int32_t playerId) const;
};

// Removes the first occurrence of id from list; false when it is not there.
bool removeFirst(std::vector<std::int32_t>& list, std::int32_t id);

}  // namespace zc
