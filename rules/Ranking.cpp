#include "rules/Ranking.h"

#include <algorithm>
#include <limits>

#include "rules/SmallVector.h"

namespace zc {

int handPoints(const CardTable& cards, const std::vector<std::int32_t>& hand) {
    int points = 0;
    for (auto id : hand)
        if (cards.validId(id)) points += cardPoints(cards.at(id));
    return points;
}

std::vector<std::int32_t> rankPlayers(const ZentoTable& table, const CardTable& cards,
                                      std::int32_t finisherId) {
    constexpr std::size_t kMaxPlaces = 4;
    std::vector<std::int32_t> places;
    places.reserve(kMaxPlaces);
    places.push_back(finisherId);
    // Each place takes its player out of the remaining list, so later places rank only who is left. A
    // hand's size and points are read once; the list lives inline for the four seats a table has.
    struct Standing {
        std::int32_t playerId;
        std::size_t cards;
        int points;
    };
    SmallVector<Standing, kMaxPlaces> remaining;
    for (const std::int32_t player : table.zentoPlayers) {
        if (player == finisherId) continue;
        const auto& hand = table.handOf(player);
        remaining.push_back({player, hand.size(), handPoints(cards, hand)});
    }

    // Places 2 and 3: fewest cards, then most points; strict comparisons keep the earlier seat on a tie.
    while (places.size() < 3 && !remaining.empty()) {
        auto best = remaining.begin();
        for (auto it = remaining.begin() + 1; it != remaining.end(); ++it)
            if (it->cards < best->cards || (it->cards == best->cards && it->points > best->points)) best = it;
        places.push_back(best->playerId);
        remaining.erase(best, best + 1);
    }
    // Place 4: whoever comes first in zentoPlayers among those left.
    if (places.size() < kMaxPlaces && !remaining.empty()) places.push_back(remaining.front().playerId);
    return places;
}

PlacePayout payoutForPlace(int place, std::int32_t bet) {
    const auto saturate = [](std::int64_t coins) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            coins, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    switch (place) {
        case 1:
            return {saturate(std::int64_t{2} * bet), false};
        case 2:
            return {bet, false};
        case 3:
            return {bet / 2, false};
        case 4:
            return {0, true};
        default:
            return {};
    }
}

}  // namespace zc
