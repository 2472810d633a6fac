#include "monetisation/PurchaseCredits.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/World.h"
#include "monetisation/AdManager.h"
#include "monetisation/PurchasePresenter.h"
#include "monetisation/ShopProducts.h"
#include "progression/CoinBalance.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
#include "services/SheetKit.h"
#include "services/prefs/PreferenceStore.h"

namespace zc {

namespace {

// The ad manager is told at once, whichever scene is on screen, so it removes the banner and
// stops the interstitials; it also reads the preference again before every advert it shows.
void tellAdvertsOff(World& world) {
    world.log().info("MonetizeManager: adverts off");
    if (AdManager* ads = AdManager::getInstance(world)) ads->removeAd();
}

PurchaseProcessingResult creditNoAd(World& world, bool restored) {
    PreferenceStore* prefs = world.service<PreferenceStore>();
    const std::int32_t adStatus =
        prefs ? prefs->getInt(PrefKey::NO_AD, PrefDefault::NO_AD) : PrefDefault::NO_AD;
    // Only the first purchase pays XP: a second delivery finds the flag already 0, and a
    // restore (on a fresh install the flag is 1 again) was paid for when it was bought.
    if (adStatus == 1 && !restored && LeaderBoardManager::getInstance(world)) {
        world.log().info("no_ad xp");
        creditXp(world, LeaderBoardManager::xpSetting(world, &LeaderBoardManager::BUY_NO_AD_XP));
    }
    if (prefs) prefs->setInt(PrefKey::NO_AD, 0);
    const std::int32_t stored = prefs ? prefs->getInt(PrefKey::NO_AD, PrefDefault::NO_AD) : 0;
    world.log().info("adStatus: " + std::to_string(stored));
    tellAdvertsOff(world);
    if (PurchasePresenter* menu = PurchasePresenter::of(world)) menu->handleNoAd();
    return PurchaseProcessingResult::Complete;
}

}  // namespace

std::int32_t creditCoins(World& world, std::int32_t rewardCoins) {
    return changeCoins(world, rewardCoins, CoinSave::ToLeaderboard);
}

std::int32_t creditXp(World& world, std::int32_t xp) {
    LeaderBoardManager* progression = LeaderBoardManager::getInstance(world);
    if (!progression) return 0;
    // The thresholds load a second after the menu opens; a purchase must not lose its XP
    // because it completed sooner.
    if (progression->levels().empty()) progression->fillLevels();
    const std::int32_t before = progression->currentXp();
    const std::int32_t after = progression->UpdatePlayerXp(xp);
    if (after < 0) {
        world.log().error("MonetizeManager: the level thresholds are not loaded, " + std::to_string(xp) +
                          " XP not credited");
        return 0;
    }
    return std::max(0, after - before);
}

bool wouldOverflowCoins(World& world, std::int32_t rewardCoins) {
    return std::int64_t{readCoins(world)} + rewardCoins > std::numeric_limits<std::int32_t>::max();
}

PurchaseProcessingResult creditPurchase(World& world, const PurchaseEventArgs& args) {
    const std::string& id = args.purchasedProduct.definition.id;
    const std::optional<std::size_t> index = shopProductIndex(id);
    if (!index) {
        // The id comes from the store's ledger file: shown safely, never trusted.
        world.log().error("ProcessPurchase: FAIL. Unrecognized product: '" + sheets::displayable(id, 40) +
                          "'");
        return PurchaseProcessingResult::Complete;
    }
    const ShopProduct& product = kShopProducts[*index];
    if (product.type == ProductType::NonConsumable) return creditNoAd(world, args.restored);

    const std::int32_t balance = creditCoins(world, product.coins);
    const std::int32_t xp = LeaderBoardManager::getInstance(world)
                                ? creditXp(world, LeaderBoardManager::xpSetting(world, product.xp))
                                : 0;
    world.log().info("MonetizeManager: " + id + " credited " + std::to_string(product.coins) +
                     " coins (balance " + std::to_string(balance) + ") and " + std::to_string(xp) + " XP");
    if (PurchasePresenter* menu = PurchasePresenter::of(world)) menu->handleCoinPurchase(product.coins, xp);
    return PurchaseProcessingResult::Complete;
}

}  // namespace zc
