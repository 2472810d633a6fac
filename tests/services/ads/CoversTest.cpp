// The full-screen adverts as a player meets them: the interstitial's close button only after
// its wait, the rewarded video paying once and only when watched to the end, both taking every
// click while they cover the menu, and both going with their scene.
#include "engine/ui/Text.h"
#include "tests/services/ads/AdFixture.h"

namespace zc::ads {
namespace {

class Covers : public AdFixture {
protected:
    std::unique_ptr<InterstitialAd> loadedInterstitial(Heard& heard) {
        if (!network_) network();
        auto ad = network_->createInterstitial("i");
        heard.listen(*ad);
        ad->loadAd({});
        seconds(0.6f);
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }
    RewardedVideoAd& loadedVideo(Heard& heard) {
        if (!network_) network();
        RewardedVideoAd& video = network_->rewardedVideo();
        heard.listen(video);
        video.loadAd({}, "r");
        seconds(0.6f);
        EXPECT_TRUE(video.isLoaded());
        return video;
    }
    // The close button while it is on screen (the interstitial's waits hidden).
    GameObject* closeButton(const std::string& cover) {
        GameObject* o = find(cover, "CloseButton");
        return o && o->activeInHierarchy() ? o : nullptr;
    }
};

TEST_F(Covers, TheInterstitialsCloseButtonComesAfterItsWaitAndClosedFiresOnce) {
    Heard heard;
    auto ad = loadedInterstitial(heard);
    ad->show();
    EXPECT_EQ(heard.opened, 0) << "inside the call";
    ticks(1);
    EXPECT_EQ(heard.opened, 1);
    ASSERT_TRUE(onScreen("AdInterstitial"));
    EXPECT_FALSE(ad->isLoaded()) << "shown is spent";
    EXPECT_EQ(closeButton("AdInterstitial"), nullptr);

    // Clicks meant for the menu under it go nowhere while it covers the screen.
    tapAt({360, 1100});
    tapAt({100, 100});
    EXPECT_EQ(menuClicks, 0);
    EXPECT_TRUE(onScreen("AdInterstitial"));

    seconds(2.7f);
    EXPECT_EQ(closeButton("AdInterstitial"), nullptr) << "before its wait is over";
    seconds(0.3f);
    ASSERT_NE(closeButton("AdInterstitial"), nullptr);
    tap(closeButton("AdInterstitial"));
    ticks(1);
    EXPECT_FALSE(onScreen("AdInterstitial"));
    EXPECT_EQ(heard.closed, 1);
    EXPECT_EQ(menuClicks, 0);

    ad->show();
    seconds(1);
    EXPECT_FALSE(onScreen("AdInterstitial")) << "one advert, one showing";
    EXPECT_EQ(heard.opened, 1);
    EXPECT_EQ(heard.closed, 1);
}

TEST_F(Covers, TheRewardedVideoPaysOnceWhenItRunsToTheEnd) {
    Heard heard;
    RewardedVideoAd& video = loadedVideo(heard);
    video.show();
    ticks(1);
    EXPECT_EQ(heard.opened, 1);
    ASSERT_TRUE(onScreen("AdRewardedVideo"));
    tapAt({100, 100});
    EXPECT_EQ(menuClicks, 0);

    seconds(3.8f);
    EXPECT_EQ(heard.rewarded, 0) << "not before the end";
    seconds(0.3f);
    EXPECT_EQ(heard.rewarded, 1);
    ASSERT_EQ(heard.rewards.size(), 1u);
    EXPECT_EQ(heard.rewards[0].type, "coins");
    EXPECT_EQ(heard.rewards[0].amount, 500);
    EXPECT_EQ(heard.closed, 0) << "the player closes it";
    seconds(5);
    EXPECT_EQ(heard.rewarded, 1) << "paid once";

    tap(closeButton("AdRewardedVideo"));
    ticks(1);
    EXPECT_FALSE(onScreen("AdRewardedVideo"));
    EXPECT_EQ(heard.closed, 1);
    EXPECT_EQ(heard.rewarded, 1);

    video.show();
    seconds(5);
    EXPECT_EQ(heard.opened, 1) << "the next video needs a new load";
    EXPECT_EQ(heard.rewarded, 1);
}

TEST_F(Covers, ARewardedVideoClosedEarlyPaysNothing) {
    Heard heard;
    RewardedVideoAd& video = loadedVideo(heard);
    video.show();
    seconds(3.5f);
    tap(closeButton("AdRewardedVideo"));
    seconds(5);
    EXPECT_FALSE(onScreen("AdRewardedVideo"));
    EXPECT_EQ(heard.closed, 1);
    EXPECT_EQ(heard.rewarded, 0);

    // The next one, watched to the end, pays as usual.
    video.loadAd({}, "r");
    seconds(0.6f);
    video.show();
    seconds(4.2f);
    EXPECT_EQ(heard.rewarded, 1);
}

// A scene change while an advert covers it: the advert goes with it, closed is heard once, the
// advert object stays safe to use and to drop, and a video cut short pays nothing.
TEST_F(Covers, AnAdvertShownGoesWithItsScene) {
    Heard ih, vh;
    auto interstitial = loadedInterstitial(ih);
    RewardedVideoAd& video = loadedVideo(vh);
    interstitial->show();
    ticks(1);
    world.loadScene("table");
    ticks(1);
    EXPECT_FALSE(onScreen("AdInterstitial"));
    EXPECT_EQ(ih.closed, 1);

    video.show();
    seconds(2);
    world.loadScene("menu");
    seconds(4);
    EXPECT_FALSE(onScreen("AdRewardedVideo"));
    EXPECT_EQ(vh.closed, 1);
    EXPECT_EQ(vh.rewarded, 0);

    interstitial->show();
    interstitial->destroy();
    interstitial.reset();
    seconds(1);
    EXPECT_EQ(ih.closed, 1);
}

TEST_F(Covers, DestroyingAShownInterstitialTakesItOffWithoutAnEvent) {
    Heard heard;
    auto ad = loadedInterstitial(heard);
    ad->show();
    ad->destroy();
    ticks(2);
    EXPECT_FALSE(onScreen("AdInterstitial"));
    EXPECT_EQ(heard.opened + heard.closed, 0);

    auto second = network_->createInterstitial("i");
    heard.listen(*second);
    second->loadAd({});
    seconds(0.6f);
    second->show();
    ticks(1);
    second.reset();  // the game dropped it while it showed
    ticks(2);
    EXPECT_FALSE(onScreen("AdInterstitial"));
    EXPECT_EQ(heard.closed, 0);
}

// The game may keep an interstitial past the network (the app drops its services before the
// World): the network's own video leaves the screen with it, the interstitial still works.
TEST_F(Covers, TheNetworkGoingFirstLeavesNothingDangling) {
    Heard ih, vh;
    auto interstitial = loadedInterstitial(ih);
    RewardedVideoAd& video = loadedVideo(vh);
    video.show();
    ticks(1);
    ASSERT_TRUE(onScreen("AdRewardedVideo"));
    network_.reset();
    ticks(1);
    EXPECT_FALSE(onScreen("AdRewardedVideo"));

    interstitial->show();
    seconds(3.1f);
    tap(closeButton("AdInterstitial"));
    ticks(1);
    EXPECT_EQ(ih.closed, 1);
    interstitial->loadAd({});
    seconds(0.6f);
    EXPECT_TRUE(interstitial->isLoaded());
    interstitial->show();
    ticks(1);  // left on screen for the World's teardown
}

}  // namespace
}  // namespace zc::ads
