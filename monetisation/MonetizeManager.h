// The coin shop on the menu: labels its buttons with the store's prices, starts purchases when
// they are pressed, and restores the ad-free upgrade. One per menu scene; the link to the store
// and the crediting of purchases live in the World's StoreSession, which outlives the scene.
//
// A coin pack whose coins the 32-bit balance could not hold is refused before the payment sheet
// opens: the store would take the money and the balance would stop at its maximum.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "monetisation/ShopProducts.h"
#include "services/store/PurchaseService.h"

namespace zc {

namespace ui {
class Text;
}

class MonetizeManager : public Component {
public:
    static constexpr std::string_view kUnavailableLabel = "UNAVAILABLE";
    // Longest price text shown on a button; the catalogue is outside input.
    static constexpr std::size_t kShownPriceLength = 12;

    // ---- scene references (any may be left out) ----
    ui::Text* log = nullptr;     // shows the latest shop log line, for testers
    ui::Text* notice = nullptr;  // tells the player why a purchase did not start
    // Price and XP labels, in the order of kShopProducts.
    std::array<ui::Text*, kShopProductCount> coins{};
    std::array<ui::Text*, kShopProductCount> xps{};

    // The shop of the World's current menu, or null.
    static MonetizeManager* Instance(World& world);

    void Buy10KCoins() { BuyProductID("coin_1"); }
    void Buy25KCoins() { BuyProductID("coin_2"); }
    void Buy50KCoins() { BuyProductID("coin_3"); }
    void Buy100KCoins() { BuyProductID("coin_4"); }
    void Buy250KCoins() { BuyProductID("coin_5"); }
    void Buy750KCoins() { BuyProductID("coin_6"); }
    void Buy1000KCoins() { BuyProductID("coin_7"); }
    void BuyNoAd() { BuyProductID("no_ad"); }

    // Opens the store's payment sheet for the product, unless the store is not ready, the
    // product is not offered or its coins would overflow the balance (each logged).
    void BuyProductID(const std::string& productId);
    bool IsInitialized() const;
    // Registers the products with the purchase service, once per run.
    void InitializePurchasing();
    // Price labels by product id (the controller's list order is not relied on), XP labels
    // from the progression settings.
    void initInAppButtons(const StoreController& controller);
    // Every price label says the shop cannot sell.
    void showShopUnavailable();
    // Delivers the owned ad-free upgrade again (no second XP).
    void RestorePurchases();

    // The store's answers, handled the same whether or not a shop is shown.
    static PurchaseProcessingResult ProcessPurchase(World& world, const PurchaseEventArgs& args);
    static void OnPurchaseFailed(World& world, const Product& product, PurchaseFailureReason reason);
    // Adds bought coins through the coin operation; returns the new balance.
    static std::int32_t addCoins(World& world, std::int32_t rewardCoins);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void say(const std::string& line, bool failure = false);
    void tellPlayer(const std::string& text);
};

}  // namespace zc
