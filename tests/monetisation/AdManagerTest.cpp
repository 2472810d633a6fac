// The advertising object on the real local network: when a video can be shown, what each
// video pays and to which screen, and the banner and interstitials against the "no_ad" flag.
#include "tests/monetisation/AdFixture.h"

namespace zc::testing {
namespace {

using Videos = AdWorld;

TEST_F(Videos, WatchingWhileTheFirstVideoLoadsDoesNothingAndOffersNoRetry) {
    MenuScreen menu;
    start().manager = &menu;
    EXPECT_TRUE(ads->showRewardedVideo());
    ticks(2);
    EXPECT_FALSE(onScreen("AdRewardedVideo"));
    EXPECT_EQ(menu.retries, 0);

    seconds(0.6f);
    EXPECT_TRUE(ads->showRewardedVideo());
    ticks(2);
    EXPECT_TRUE(onScreen("AdRewardedVideo")) << "loaded now";
}

TEST_F(Videos, AFailedLoadOffersTheRetryAndTheRetryLoadsAgain) {
    MenuScreen menu;
    start(quick(0)).manager = &menu;
    seconds(0.6f);
    EXPECT_FALSE(ads->showRewardedVideo());
    EXPECT_EQ(menu.retries, 1);

    ads->RetryRewardedVideo();
    EXPECT_TRUE(ads->showRewardedVideo()) << "loading again, so not failed";
    EXPECT_EQ(menu.retries, 1);
    seconds(0.6f);
    EXPECT_FALSE(ads->showRewardedVideo()) << "the new load was answered, and failed";
    EXPECT_EQ(menu.retries, 2);
}

TEST_F(Videos, AVideoClosedEarlyPaysNothingAndTheNextOneLoads) {
    MenuScreen menu;
    start().manager = &menu;
    seconds(0.6f);
    ASSERT_TRUE(ads->showRewardedVideo());
    seconds(1);
    close("AdRewardedVideo");
    seconds(1);
    EXPECT_EQ(coins(), PrefDefault::COINS);
    EXPECT_EQ(xp(), 0);
    EXPECT_TRUE(menu.panels.empty());

    ASSERT_TRUE(ads->showRewardedVideo());
    ticks(2);
    EXPECT_TRUE(onScreen("AdRewardedVideo")) << "a new video was loaded after the close";
}

TEST_F(Videos, AVideoRunToTheEndPaysItsCoinsAndXpOnceOnTheMenu) {
    MenuScreen menu;
    start().manager = &menu;
    seconds(0.6f);
    ASSERT_TRUE(ads->showRewardedVideo());
    watchToTheEnd();
    seconds(1);
    EXPECT_EQ(coins(), PrefDefault::COINS + 500);
    EXPECT_EQ(xp(), 300);
    EXPECT_EQ(menu.panels, (std::vector<Panel>{{500, 300}}));
}

TEST_F(Videos, ThePanelShowsOnlyTheXpThatWasCredited) {
    MenuScreen menu;
    start(quick(), false).manager = &menu;
    progression->LEVELS = "";  // no level thresholds: the progression adds no XP
    seconds(0.6f);
    ASSERT_TRUE(ads->showRewardedVideo());
    watchToTheEnd();
    EXPECT_EQ(xp(), 0);
    EXPECT_EQ(menu.panels, (std::vector<Panel>{{500, 0}}));
}

TEST_F(Videos, ADoubleCoinsVideoPaysOnlyTheDoubledPrizeAndItsXpAndTheOfferGoes) {
    MatchScreen match;
    match.shownPrize = 500;
    start().photonManager = &match;
    seconds(0.6f);
    ASSERT_TRUE(ads->showRewardedVideoToDoubleCoins());
    watchToTheEnd();
    EXPECT_EQ(coins(), PrefDefault::COINS + 1000) << "no video coins on top";
    EXPECT_EQ(xp(), 300);
    EXPECT_EQ(match.panels, (std::vector<Panel>{{1000, 300}}));
    EXPECT_FALSE(match.offerShown);
}

TEST_F(Videos, APlainVideoInAMatchShowsTheMatchsPanel) {
    MatchScreen match;
    start().photonManager = &match;
    seconds(0.6f);
    ASSERT_TRUE(ads->showRewardedVideo());
    watchToTheEnd();
    EXPECT_EQ(coins(), PrefDefault::COINS + 500);
    EXPECT_EQ(match.panels, (std::vector<Panel>{{500, 300}}));
    EXPECT_TRUE(match.offerShown);
}

// A double-coins video that ends in the frame its match is left (a room error, say): the reward
// comes after the handover to the menu, and still pays the prize that was offered, on the menu.
TEST_F(Videos, ARewardKeepsItsOfferWhenItsMatchIsGoneBeforeItArrives) {
    MatchScreen match;
    match.shownPrize = 250;
    start().photonManager = &match;
    seconds(0.6f);
    ASSERT_TRUE(ads->showRewardedVideoToDoubleCoins());
    for (int frame = 0; frame < 300 && !videoEnded(); ++frame) ticks(1);
    ASSERT_TRUE(videoEnded());

    MenuScreen menu;
    world.registerScene("home", [&menu](World& w) {
        w.createObject("AdManager")->addComponent<AdManager>()->manager = &menu;
    });
    world.loadScene("home");
    match.shownPrize = 9999;  // whatever the gone match would say now
    ticks(2);
    EXPECT_EQ(AdManager::getInstance(world), ads) << "the first copy lives on";
    EXPECT_EQ(coins(), PrefDefault::COINS + 500);
    EXPECT_EQ(xp(), 300);
    EXPECT_EQ(menu.panels, (std::vector<Panel>{{500, 300}}));
    EXPECT_TRUE(match.panels.empty());
}

using Placements = AdWorld;

TEST_F(Placements, TheBannerShowsAndHidesAndAnInterstitialFollowsEachOneClosed) {
    start();
    seconds(0.6f);
    EXPECT_TRUE(onScreen("AdBanner"));
    ads->hideAd();
    ticks(1);
    EXPECT_FALSE(onScreen("AdBanner"));
    ads->showAd();
    ticks(1);
    EXPECT_TRUE(onScreen("AdBanner"));

    for (int shown = 0; shown < 2; ++shown) {
        ads->ShowInterstitial();
        seconds(1.2f);
        ASSERT_TRUE(onScreen("AdInterstitial")) << shown;
        close("AdInterstitial");
        EXPECT_FALSE(onScreen("AdInterstitial"));
        seconds(0.6f);
    }
}

TEST_F(Placements, WithAdvertsBoughtOffThereIsNoBannerOrInterstitialButVideosStillPay) {
    prefs.setInt(PrefKey::NO_AD, 0);
    MenuScreen menu;
    start().manager = &menu;
    seconds(0.6f);
    EXPECT_FALSE(ads->hasBanner());
    EXPECT_FALSE(ads->hasInterstitial());
    ads->showAd();
    ads->ShowInterstitial();
    ticks(2);
    EXPECT_FALSE(onScreen("AdBanner"));
    EXPECT_FALSE(onScreen("AdInterstitial"));

    ASSERT_TRUE(ads->showRewardedVideo());
    watchToTheEnd();
    EXPECT_EQ(menu.panels, (std::vector<Panel>{{500, 300}}));
}

// Bought off while an interstitial is up: closing it loads no next one, and whoever asks next
// (a scene that never heard of the purchase) gets neither banner nor interstitial.
TEST_F(Placements, ThePurchaseEndsTheBannerAndInterstitialsWhicheverSceneAsks) {
    start();
    seconds(0.6f);
    ads->ShowInterstitial();
    seconds(1.2f);
    prefs.setInt(PrefKey::NO_AD, 0);
    close("AdInterstitial");
    seconds(1);
    EXPECT_FALSE(ads->hasInterstitial());

    ads->showAd();
    ads->ShowInterstitial();
    ticks(2);
    EXPECT_FALSE(ads->hasBanner());
    EXPECT_FALSE(onScreen("AdBanner"));
    EXPECT_FALSE(onScreen("AdInterstitial"));
}

}  // namespace
}  // namespace zc::testing
