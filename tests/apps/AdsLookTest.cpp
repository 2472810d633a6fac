// The local network's house adverts over the real menu at 540x960, drawn by the real headless
// backend: the banner strip under the menu, an interstitial once its close button is up and a
// rewarded video part way through. Set ZC_TABLE_LOOKS_DIR to keep the PNGs.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "progression/PrefKeys.h"
#include "scenes/GameScenes.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/prefs/MemoryPreferenceStore.h"
#include "tests/apps/LookShots.h"

namespace zc::testing {
namespace {

// Drives the game in memory with fixed ticks and judges the adverts by counting pixels near
// expected colours. The fixture opens the menu over an in-memory preference store that already
// holds a name and coins. The test then loads each advert, ticks until it shows, takes a shot and
// samples rectangles given in 720x1280 canvas units. The adverts share one world, so what one
// leaves on screen is still there for the next shot.
constexpr float kFrame = 1.0f / 60;
constexpr SDL_Color kRow{0x12, 0x3A, 0x2D, 255};

class AdsLook : public ::testing::Test {
protected:
    void SetUp() override {
        world.provide<PreferenceStore>(&prefs);
        prefs.setString(PrefKey::NAME, "Ada");
        prefs.setInt(PrefKey::COINS, 12500);
        scenes::registerGameScenes(world);
        world.loadScene("menu");
        settle(1.2f);
    }
    void settle(float seconds) {
        // Steps whole frames until the summed time reaches the request, so 0.1 s takes about six
        // ticks. Nothing sleeps: game time passes only here.
        for (float t = 0; t < seconds; t += kFrame) world.tick(kFrame);
    }
    static ads::LocalAdSettings served() {
        ads::LocalAdSettings s;
        s.loadSeconds = 0;
        return s;
    }

    World world{11};
    MemoryPreferenceStore prefs;
};

TEST_F(AdsLook, TheBannerTheInterstitialAndARewardedVideoOverTheMenu) {
    LookShots shots(world, "ads");
    ASSERT_TRUE(shots.ready()) << shots.error();
    ads::LocalAdNetwork network(world, served());

    auto banner = network.createBanner("banner", ads::AdPosition::Bottom);
    banner->loadAd({});
    settle(0.1f);
    Picture strip = shots.shoot("banner");
    ASSERT_NE(strip, nullptr);
    // Canvas y grows downwards from 0 to 1280, so this is the strip's upper edge. The second
    // sample starts 8 units lower to stay clear of the 4-unit edge line.
    const int top = 1280 - static_cast<int>(ads::kBannerHeight);
    EXPECT_GT(countNear(strip.get(), shotRect(0, top, 720, 4), kGold, 30), 400) << "the strip's edge";
    EXPECT_GT(countNear(strip.get(), shotRect(0, top + 8, 720, 100), kBox, 12), 20000) << "the strip";

    auto interstitial = network.createInterstitial("interstitial");
    interstitial->loadAd({});
    settle(0.1f);
    interstitial->show();
    settle(5.2f);
    Picture cover = shots.shoot("interstitial");
    ASSERT_NE(cover, nullptr);
    EXPECT_GT(countNear(cover.get(), shotRect(300, 1110, 120, 40), kWarm, 60), 1000) << "close";
    EXPECT_GT(countNear(cover.get(), shotRect(60, 620, 600, 120), kBox, 12), 15000) << "the box";
    // The interstitial has to go first: the skip check below samples the same rectangle as its
    // close button.
    world.findObject("AdInterstitial")->find("Backdrop/Box/CloseButton")->getComponent<ui::Button>()->click();
    settle(0.1f);

    ads::RewardedVideoAd& video = network.rewardedVideo();
    video.loadAd({}, "rewarded");
    settle(0.1f);
    video.show();
    settle(6);
    Picture playing = shots.shoot("rewarded-video");
    ASSERT_NE(playing, nullptr);
    // Both samples lie on one bar: x 100 to 250 must be filled and x 450 to 600 mostly not, so the
    // check fails if the video has barely begun or is nearly over.
    EXPECT_GT(countNear(playing.get(), shotRect(100, 922, 150, 14), kGreen, 30), 800)
        << "the progress so far";
    EXPECT_GT(countNear(playing.get(), shotRect(450, 922, 150, 14), kRow, 20), 800)
        << "the rest of the video";
    EXPECT_GT(countNear(playing.get(), shotRect(300, 1110, 120, 40), kWarm, 60), 1000) << "skip";
}

}  // namespace
}  // namespace zc::testing
