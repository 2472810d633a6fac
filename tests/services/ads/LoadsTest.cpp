// Loads of every kind: served or not as the fill rate and the seed say, answered during tick
// after the load delay and never inside the call, and never to an advert or listener that is
// gone by then.
#include "tests/services/ads/AdFixture.h"

namespace zc::ads {
namespace {

class Loads : public AdFixture {};

// How many of `n` interstitials load and fail on a World seeded with `seed`.
std::pair<int, int> fills(std::uint64_t seed, float fillRate, int n) {
    World w{seed};
    w.registerScene("menu", [](World&) {});
    w.loadScene("menu");
    LocalAdSettings s;
    s.fillRate = fillRate;
    s.loadSeconds = 0;
    LocalAdNetwork net(w, s);
    Heard heard;
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    for (int i = 0; i < n; ++i) {
        ads.push_back(net.createInterstitial("unit"));
        heard.listen(*ads.back());
        ads.back()->loadAd({});
    }
    w.tick(kFrame);
    return {heard.loaded, heard.failed};
}

TEST_F(Loads, TheFillRateDecidesAndTheSeedReplaysIt) {
    EXPECT_EQ(fills(3, 1, 40), std::make_pair(40, 0));
    EXPECT_EQ(fills(3, 0, 40), std::make_pair(0, 40));
    const auto half = fills(3, 0.5f, 200);
    EXPECT_EQ(half.first + half.second, 200);
    EXPECT_GT(half.first, 70);
    EXPECT_GT(half.second, 70);
    EXPECT_EQ(fills(3, 0.5f, 200), half) << "same seed, same fills";
    EXPECT_NE(fills(4, 0.5f, 200), half) << "another seed serves otherwise";
}

TEST_F(Loads, AnswersComeDuringTickAfterTheDelayNeverInsideTheCall) {
    LocalAdNetwork& net = network();
    auto interstitial = net.createInterstitial("i");
    auto banner = net.createBanner("b", AdPosition::Bottom);
    Heard ih, bh, rh;
    ih.listen(*interstitial);
    bh.listen(*banner);
    rh.listen(net.rewardedVideo());
    interstitial->loadAd({});
    banner->loadAd({});
    net.rewardedVideo().loadAd({}, "r");
    EXPECT_EQ(ih.loaded + bh.loaded + rh.loaded, 0) << "inside the call";

    seconds(0.45f);
    EXPECT_EQ(ih.loaded + bh.loaded + rh.loaded, 0) << "before the delay";
    EXPECT_FALSE(interstitial->isLoaded()) << "still loading";
    EXPECT_FALSE(net.rewardedVideo().isLoaded());

    seconds(0.1f);
    EXPECT_EQ(ih.loaded, 1);
    EXPECT_EQ(bh.loaded, 1);
    EXPECT_EQ(rh.loaded, 1);
    EXPECT_TRUE(interstitial->isLoaded());
    EXPECT_TRUE(net.rewardedVideo().isLoaded());
    seconds(1);
    EXPECT_EQ(ih.loaded + bh.loaded + rh.loaded, 3) << "each answered once";
}

TEST_F(Loads, NoFillIsAFailureEventAndShowingThenDoesNothing) {
    LocalAdSettings s = quick();
    s.fillRate = 0;
    LocalAdNetwork& net = network(s);
    auto interstitial = net.createInterstitial("i");
    Heard ih, rh;
    ih.listen(*interstitial);
    rh.listen(net.rewardedVideo());
    interstitial->loadAd({});
    net.rewardedVideo().loadAd({}, "r");
    seconds(0.6f);
    EXPECT_EQ(ih.failed, 1);
    EXPECT_EQ(rh.failed, 1);
    EXPECT_EQ(ih.loaded + rh.loaded, 0);

    interstitial->show();
    net.rewardedVideo().show();
    ticks(2);
    EXPECT_FALSE(onScreen("AdInterstitial"));
    EXPECT_FALSE(onScreen("AdRewardedVideo"));
    EXPECT_EQ(ih.opened + rh.opened, 0);
    EXPECT_TRUE(world.log().contains("interstitial i not shown: failed to load"));
    EXPECT_TRUE(world.log().contains("rewarded video not shown: failed to load"));
}

TEST_F(Loads, ShowingWhileStillLoadingDoesNothing) {
    LocalAdNetwork& net = network();
    auto interstitial = net.createInterstitial("i");
    Heard heard;
    heard.listen(*interstitial);
    heard.listen(net.rewardedVideo());
    interstitial->loadAd({});
    net.rewardedVideo().loadAd({}, "r");
    ticks(3);
    interstitial->show();
    net.rewardedVideo().show();
    ticks(2);
    EXPECT_FALSE(onScreen("AdInterstitial"));
    EXPECT_FALSE(onScreen("AdRewardedVideo"));
    EXPECT_EQ(heard.opened, 0);
    EXPECT_TRUE(world.log().contains("interstitial i not shown: still loading"));
    EXPECT_TRUE(world.log().contains("rewarded video not shown: still loading"));
    seconds(1);
    EXPECT_EQ(heard.loaded, 2) << "the loads go on";
}

TEST_F(Loads, NothingReachesAGoneAdvertOrAGoneListener) {
    LocalAdNetwork& net = network();
    Heard heard;
    auto destroyed = net.createInterstitial("destroyed");
    auto dropped = net.createInterstitial("dropped");
    auto kept = net.createInterstitial("kept");
    heard.listen(*destroyed);
    heard.listen(*dropped);
    int keptLoads = 0;
    std::optional<Subscription> keptListener = kept->loaded.subscribe([&] { ++keptLoads; });
    destroyed->loadAd({});
    dropped->loadAd({});
    kept->loadAd({});
    destroyed->destroy();
    dropped.reset();
    keptListener.reset();  // the listener went, the advert stays
    seconds(1);
    EXPECT_EQ(heard.loaded + heard.failed, 0);
    EXPECT_EQ(keptLoads, 0);
    EXPECT_TRUE(kept->isLoaded());
    EXPECT_FALSE(destroyed->isLoaded());
    destroyed->loadAd({});
    seconds(1);
    EXPECT_EQ(heard.loaded, 0) << "a destroyed interstitial loads nothing";
}

TEST_F(Loads, ANewerLoadReplacesTheOneStillLoading) {
    LocalAdNetwork& net = network();
    Heard heard;
    heard.listen(net.rewardedVideo());
    net.rewardedVideo().loadAd({}, "r");
    seconds(0.3f);
    net.rewardedVideo().loadAd({}, "r");
    seconds(0.3f);
    EXPECT_EQ(heard.loaded, 0) << "the first answer is stale";
    seconds(0.3f);
    EXPECT_EQ(heard.loaded, 1);
}

}  // namespace
}  // namespace zc::ads
