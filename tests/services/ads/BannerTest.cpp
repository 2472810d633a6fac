// The banner: a strip of kBannerHeight at the bottom once an advert has loaded, hidden and
// shown again by the game, kept through scene loads, and gone for good when destroyed.
#include "tests/services/ads/AdFixture.h"

namespace zc::ads {
namespace {

class Banner : public AdFixture {};

TEST_F(Banner, ShowsAtTheBottomHidesShowsAndIsDestroyed) {
    auto banner = network().createBanner("b", AdPosition::Bottom);
    Heard heard;
    heard.listen(*banner);
    banner->show();
    EXPECT_TRUE(world.log().contains("banner b shown while not loaded"));
    banner->loadAd({});
    ticks(2);
    EXPECT_FALSE(onScreen("AdBanner")) << "nothing before an advert loads";
    seconds(0.6f);
    EXPECT_EQ(heard.loaded, 1);
    ASSERT_TRUE(onScreen("AdBanner"));
    const Rect strip = ui::canvasRectOf(*find("AdBanner", "Strip"));
    EXPECT_EQ(strip, (Rect{0, 1280 - kBannerHeight, 720, kBannerHeight}));

    // Over the menu but only where it lies: the menu above the strip is still reachable.
    tapAt({360, 1280 - kBannerHeight / 2});
    EXPECT_EQ(menuClicks, 0);
    tapAt({360, 600});
    EXPECT_EQ(menuClicks, 1);

    banner->hide();
    ticks(1);
    EXPECT_FALSE(onScreen("AdBanner"));
    world.loadScene("table");
    ticks(1);
    banner->show();
    ticks(1);
    EXPECT_TRUE(onScreen("AdBanner")) << "shown again, in the new scene";
    world.loadScene("menu");
    ticks(1);
    EXPECT_TRUE(onScreen("AdBanner")) << "kept through a scene load";

    banner->destroy();
    ticks(1);
    EXPECT_FALSE(onScreen("AdBanner"));
    banner->show();
    banner->loadAd({});
    seconds(1);
    EXPECT_FALSE(onScreen("AdBanner"));
    EXPECT_EQ(heard.loaded, 1);
}

TEST_F(Banner, AFailedLoadShowsNothingAndDroppingTheBannerTakesItOff) {
    LocalAdSettings s = quick();
    s.fillRate = 0;
    auto unfilled = network(s).createBanner("b", AdPosition::Bottom);
    Heard heard;
    heard.listen(*unfilled);
    unfilled->loadAd({});
    seconds(0.6f);
    EXPECT_EQ(heard.failed, 1);
    EXPECT_FALSE(onScreen("AdBanner"));

    auto filled = network().createBanner("b", AdPosition::Bottom);
    filled->loadAd({});
    seconds(0.6f);
    ASSERT_TRUE(onScreen("AdBanner"));
    filled.reset();
    ticks(1);
    EXPECT_FALSE(onScreen("AdBanner"));
}

}  // namespace
}  // namespace zc::ads
