// What the adverts ask of the controller of the scene on screen. The menu and the match
// controller each offer one; AdManager holds the ones of the current scene (each may be absent).
#pragma once

#include <cstdint>

namespace zc {

// A screen that can say a video paid and offer the retry when none could load.
class AdRewardScreen {
public:
    virtual ~AdRewardScreen() = default;
    virtual void showRewardedReTryPanel() = 0;
    virtual void showCoinRewardPanel(std::int32_t coins, std::int32_t xp) = 0;
};

// The match's result panel: it also offers to double the prize it shows.
class MatchAdScreen : public AdRewardScreen {
public:
    // The coins a double-coins video adds: twice the prize the result panel shows.
    virtual std::int32_t doubledPrize() const = 0;
    // The doubled prize was credited: the panel says so and the offer goes.
    virtual void showDoubledCoins(std::int32_t coins, std::int32_t xp) = 0;
};

}  // namespace zc
