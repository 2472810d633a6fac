// The menu as the game opens it, with the advertising object's banner served by the local
// network: the banner strip across the bottom and every button of the screen above it. Set
// ZC_TABLE_LOOKS_DIR to keep the PNG.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "monetisation/AdManager.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/apps/LookShots.h"

namespace zc::testing {
namespace {

// Builds the world by hand instead of through a fixture, because the advert network has to be
// provided before the menu loads. The test never asks for a banner itself: it ticks 80 frames,
// about 1.3 s, and expects the advertising object to have one. Pixels then prove that the strip is
// drawn, and canvas rectangles prove that the menu's active buttons end above it.
constexpr float kFrame = 1.0f / 60;

bool insideAdvert(const GameObject* o) {
    // Climbs to the root and tests only the root's name, so a button anywhere below a root called
    // AdInterstitial counts as advert, while a menu child whose own name starts with Ad does not.
    // A null object gives false.
    for (; o; o = o->parent())
        if (o->name().rfind("Ad", 0) == 0 && o->parent() == nullptr) return true;
    return false;
}

TEST(BannerLook, TheMenusBannerSitsUnderEveryButton) {
    World world{11};
    MemoryPreferenceStore prefs;
    world.provide<PreferenceStore>(&prefs);
    prefs.setString(PrefKey::NAME, "Ada");
    ads::LocalAdSettings served;
    served.loadSeconds = 0;
    ads::LocalAdNetwork network(world, served);
    world.provide<ads::AdNetwork>(&network);
    LookShots shots(world, "banner");
    ASSERT_TRUE(shots.ready()) << shots.error();
    scenes::registerGameScenes(world);
    world.loadScene("menu");
    for (int i = 0; i < 80; ++i) world.tick(kFrame);

    ASSERT_NE(AdManager::getInstance(world), nullptr);
    EXPECT_TRUE(AdManager::getInstance(world)->hasBanner());
    Picture menu = shots.shoot("menu");
    ASSERT_NE(menu, nullptr);
    const float top = 1280 - ads::kBannerHeight;
    EXPECT_GT(countNear(menu.get(), shotRect(0, int(top), 720, 4), kGold, 30), 400) << "the banner's edge";
    EXPECT_GT(countNear(menu.get(), shotRect(0, int(top) + 8, 720, 100), kBox, 12), 20000) << "the banner";

    int buttons = 0;
    for (Component* c : world.allComponents()) {
        auto* button = dynamic_cast<ui::Button*>(c);
        if (!button || !button->gameObject().activeInHierarchy() || insideAdvert(&button->gameObject()))
            continue;
        ++buttons;
        const Rect r = ui::canvasRectOf(button->gameObject());
        // Touching is allowed: a button whose bottom equals the strip's top passes.
        EXPECT_LE(r.y + r.h, top) << button->gameObject().name() << " reaches under the banner";
    }
    // Without this count the loop would pass on a menu that showed no buttons at all.
    EXPECT_GT(buttons, 5) << "the mode list and the bottom row are up";
}

}  // namespace
}  // namespace zc::testing
