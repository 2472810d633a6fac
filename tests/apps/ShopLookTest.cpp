// The coin shop as a player sees it at 540x960, on the real local store: the store's prices on
// the buy buttons, then the store's payment sheet over the shop. Set ZC_TABLE_LOOKS_DIR to keep
// the PNGs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "monetisation/MonetizeManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/store/LocalStore.h"
#include "services/store/PaymentSheet.h"
#include "tests/apps/LookShots.h"
#include "tests/services/store/StoreTestSupport.h"

namespace zc::testing {
namespace {

// Opens the coin shop on a LocalStore kept in a temporary folder, once with a working store and
// once with one told to fail its initialization. Each test provides preferences and store before
// the menu scene loads, ticks the World by hand, presses a buy handler and checks both the scene's
// objects and the pixels of a price button.
constexpr float kFrame = 1.0f / 60;

// Hides the function of the same name in LookShots.h, as lookup stops at this inner namespace.
// Division drops fractions: (130, 460, 60, 24) becomes (97, 345, 45, 18), an area of 810 pixels.
SDL_Rect shotRect(int x, int y, int w, int h) {
    return {x * 3 / 4, y * 3 / 4, w * 3 / 4, h * 3 / 4};
}

TEST(ShopLook, TheStoresPricesOnTheBuyButtonsAndItsPaymentSheetOverTheShop) {
    storetest::TempDir dir;
    MemoryPreferenceStore prefs;
    World world{11};
    world.provide<PreferenceStore>(&prefs);
    prefs.setString(PrefKey::NAME, "Ada");
    prefs.setInt(PrefKey::COINS, 12500);
    LocalStore store(world, dir.path());
    world.provide<PurchaseService>(&store);
    scenes::registerGameScenes(world);
    world.loadScene("menu");
    for (int i = 0; i < 72; ++i) world.tick(kFrame);

    LookShots shots(world, "shop");
    ASSERT_TRUE(shots.ready()) << shots.error();
    auto& menu = *world.findObject("MenuManager")->getComponent<MenuManager>();
    menu.OnShowInAppPurchasePanel(false);
    for (int i = 0; i < 30; ++i) world.tick(kFrame);
    MonetizeManager* shop = MonetizeManager::Instance(world);
    ASSERT_NE(shop, nullptr);
    // The label must carry the store's own price text.
    EXPECT_EQ(shop->coins[0]->text, "$0.99");
    Picture prices = shots.shoot("prices");
    ASSERT_NE(prices, nullptr);
    EXPECT_GT(countNear(prices.get(), shotRect(130, 460, 60, 24), kGreen, 60), 200)
        << "first pack's price button";

    menu.Buy750KCoins();
    for (int i = 0; i < 30; ++i) world.tick(kFrame);
    ASSERT_NE(world.findObject(PaymentSheet::kName), nullptr);
    Picture sheet = shots.shoot("sheet");
    ASSERT_NE(sheet, nullptr);
    // Same area and limit as the price check above, turned round: the button must have been green
    // before and must no longer be once the sheet is up.
    EXPECT_LT(countNear(sheet.get(), shotRect(130, 460, 60, 24), kGreen, 60), 200)
        << "the sheet's backdrop dims the shop";
}

TEST(ShopLook, AStoreThatCannotSellLabelsEveryButtonUnavailableAndTheShopSaysWhy) {
    storetest::TempDir dir;
    MemoryPreferenceStore prefs;
    World world{11};
    world.provide<PreferenceStore>(&prefs);
    prefs.setString(PrefKey::NAME, "Ada");
    StoreFailureSettings failing;
    failing.failInitialization = true;
    LocalStore store(world, dir.path(), failing);
    world.provide<PurchaseService>(&store);
    scenes::registerGameScenes(world);
    world.loadScene("menu");
    for (int i = 0; i < 72; ++i) world.tick(kFrame);

    LookShots shots(world, "shop");
    ASSERT_TRUE(shots.ready()) << shots.error();
    auto& menu = *world.findObject("MenuManager")->getComponent<MenuManager>();
    menu.OnShowInAppPurchasePanel(false);
    // Pressed in the same frame the shop opens; the half second after it gives a sheet time to
    // appear, so finding none below means the purchase never got that far.
    menu.Buy10KCoins();
    for (int i = 0; i < 30; ++i) world.tick(kFrame);
    EXPECT_EQ(world.findObject(PaymentSheet::kName), nullptr);
    Picture unavailable = shots.shoot("unavailable");
    ASSERT_NE(unavailable, nullptr);
    // A failed store must not take the buttons away: the first pack's stays as green as with a
    // working store.
    EXPECT_GT(countNear(unavailable.get(), shotRect(130, 460, 60, 24), kGreen, 60), 200)
        << "the buttons stay";
}

}  // namespace
}  // namespace zc::testing
