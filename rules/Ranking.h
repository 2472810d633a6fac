// Game over: the places of the players and what each place pays.
//
// Place 1 is the player who emptied its hand. Each later place goes to one of the players still unplaced:
// places 2 and 3 to the one holding the fewest cards, then the most card points, then coming first in
// zentoPlayers; place 4 to the first unplaced player in zentoPlayers. There are at most four places and
// a place with nobody left is not given. Pure scoring: nothing here changes the table.
//
// Payout with stake B:  place 1: 2 B coins, WIN_MATCH_XP;  2: B, WIN_MATCH_XP_2;  3: B / 2, WIN_MATCH_XP_3;
// 4: no coins (a rewarded video is offered instead), WIN_MATCH_XP_4.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/CardTable.h"
#include "rules/ZentoTable.h"

namespace zc {

// The XP of each place (LeaderBoardManager's progression settings).
struct MatchXp {
    static constexpr std::int32_t WIN_MATCH_XP = 200;
    static constexpr std::int32_t WIN_MATCH_XP_2 = 100;
    static constexpr std::int32_t WIN_MATCH_XP_3 = 50;
    static constexpr std::int32_t WIN_MATCH_XP_4 = 25;
};

// Sum of the card points of the hand's cards; ids the table does not know count nothing.
int handPoints(const CardTable& cards, const std::vector<std::int32_t>& hand);

// The player ids by place, first place first: the finisher, then as above. At most four entries.
std::vector<std::int32_t> rankPlayers(const ZentoTable& table, const CardTable& cards,
                                      std::int32_t finisherId);

struct PlacePayout {
    std::int32_t coins = 0;
    std::int32_t xp = 0;
    // Fourth place earns no coins and is offered a rewarded video instead.
    bool offersRewardedVideo = false;
    bool operator==(const PlacePayout&) const = default;
};
// What place 1..4 pays with stake `bet`; a place outside 1..4 pays nothing. Coins saturate at the int range.
PlacePayout payoutForPlace(int place, std::int32_t bet);

}  // namespace zc
