// A headless World showing the real menu, with the real local store on a private data folder:
// the shop is driven through the menu's handlers and the store's payment sheet by its buttons,
// in fixed frames of virtual time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "monetisation/MonetizeManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "services/store/LocalStore.h"
#include "services/store/PaymentSheet.h"
#include "tests/services/store/StoreTestSupport.h"

namespace zc::shoptest {

using storetest::kFrame;

class ShopTest : public ::testing::Test {
protected:
    // The store made with these settings; the menu opened and, by default, past its level
    // refresh a second after the start.
    void open(StoreFailureSettings failures = {}, float seconds = 1.2f) {
        world.provide<PreferenceStore>(&prefs);
        store = std::make_unique<LocalStore>(world, dir.path(), failures);
        world.provide<PurchaseService>(store.get());
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        settle(seconds);
    }
    void settle(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    MenuManager& menu() { return *world.findObject("MenuManager")->getComponent<MenuManager>(); }
    MonetizeManager& shop() {
        MonetizeManager* live = MonetizeManager::Instance(world);
        EXPECT_NE(live, nullptr);
        return *live;
    }
    std::int32_t coins() const { return prefs.getInt(PrefKey::COINS, PrefDefault::COINS); }
    std::int32_t xp() const { return prefs.getInt(PrefKey::XP, PrefDefault::XP); }

    GameObject* sheet(const std::string& child = "") {
        GameObject* root = world.findObject(PaymentSheet::kName);
        if (!root || root->isDestroyed()) return nullptr;
        return child.empty() ? root : root->find(child);
    }
    // Presses one of the payment sheet's buttons ("BuyButton", "CancelButton").
    void press(const std::string& button) {
        GameObject* o = sheet(button);
        ASSERT_NE(o, nullptr) << button;
        o->getComponent<ui::Button>()->click();
        settle(0.1f);
    }
    std::string rewardText(const std::string& child) {
        GameObject* o = menu().scene.rewardPanel ? menu().scene.rewardPanel->find(child) : nullptr;
        return o ? o->getComponent<ui::Text>()->text : "<none>";
    }
    bool rewardShown() { return menu().scene.rewardPanel && menu().scene.rewardPanel->activeInHierarchy(); }

    storetest::TempDir dir;
    MemoryPreferenceStore prefs;
    World world{7};
    std::unique_ptr<LocalStore> store;  // after the World: goes first
};

}  // namespace zc::shoptest
