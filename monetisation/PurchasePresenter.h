// What the menu offers the shop after a completed purchase. The menu sits above this library,
// so the shop finds it by its object's name ("MenuManager") and this interface; with no menu
// shown (the purchase completed after a scene change) nothing is presented, the credit stands.
#pragma once

#include <cstdint>

namespace zc {

class World;

class PurchasePresenter {
public:
    virtual ~PurchasePresenter() = default;
    // The reward panel: the coins of the pack and the XP that was credited with it.
    virtual void handleCoinPurchase(std::int32_t boughtCoins, std::int32_t creditedXp) = 0;
    // Adverts are off: the shop closes and its no-ads button goes.
    virtual void handleNoAd() = 0;

    // The menu's presenter, or null when no menu is shown.
    static PurchasePresenter* of(World& world);
};

}  // namespace zc
