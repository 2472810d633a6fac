// What a completed purchase pays: coins through the one coin operation (copied to the
// leaderboard, as other earned coins are), XP through the progression's XP operation, and the
// ad-free preference. Needs nothing of a scene, so a purchase that completes after the menu
// was left is credited all the same; only the reward panel is skipped then.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/store/PurchaseService.h"

namespace zc {

class World;

// Adds the coins, saves the balance to the leaderboard record and returns the new balance.
std::int32_t creditCoins(World& world, std::int32_t rewardCoins);
// Adds XP through the progression object; returns the XP actually added (0 without one).
std::int32_t creditXp(World& world, std::int32_t xp);
// True when rewardCoins more would pass the largest balance a 32-bit store can hold.
bool wouldOverflowCoins(World& world, std::int32_t rewardCoins);
// Credits the purchased product by its id. Every purchase is answered Complete: one the game
// does not know would otherwise come back at every start.
PurchaseProcessingResult creditPurchase(World& world, const PurchaseEventArgs& args);

}  // namespace zc
