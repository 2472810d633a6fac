#include "monetisation/AdManager.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/SingleInstance.h"
#include "engine/World.h"
#include "progression/CoinBalance.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"

namespace zc {

AdManager* AdManager::getInstance(World& world) {
    AdManager* live = world.instance<AdManager>();
    return live && !live->isDestroyed() ? live : nullptr;
}

// ---------------------------------------------------------------- life

void AdManager::awake() {
    if (AdManager* live = getInstance(world()); live && live != this) {
        handOverTo(*live);
        retireDuplicate(*this);
        return;
    }
    claimSingleInstance(*this);
    ++screenSerial_;
}

void AdManager::handOverTo(AdManager& live) const {
    // Both are set, each absent when this scene has none, so no controller of the scene that
    // went stays behind.
    live.manager = manager;
    live.photonManager = photonManager;
    ++live.screenSerial_;
}

void AdManager::forgetScreen(const AdRewardScreen* screen) {
    if (!screen) return;
    if (manager == screen) manager = nullptr;
    if (photonManager == screen) photonManager = nullptr;
}

void AdManager::start() {
    ads::AdNetwork* ads = network();
    if (!ads) {
        world().log().info("AdManager: no ad network, no adverts");
        return;
    }
    if (adsOn()) {
        bannerView = ads->createBanner(Android_Banner_Ad_Unit, ads::AdPosition::Bottom);
        bannerView->loadAd({});
    } else {
        world().log().info("No Ad:Already paid");
    }

    rewardBasedVideo = &ads->rewardedVideo();
    onRewarded_ = rewardBasedVideo->rewarded.subscribe([this](const ads::Reward&) { isRewarded = true; });
    onLoaded_ = rewardBasedVideo->loaded.subscribe([this] { world().log().info("AdManager: video loaded"); });
    onFailed_ = rewardBasedVideo->failedToLoad.subscribe([this](const std::string& why) {
        world().log().info("AdManager: video failed to load: " + why);
        failedToloadRewarded = true;
    });
    onClosed_ = rewardBasedVideo->closed.subscribe([this] { isClosedRewardedVideo = true; });
    requestRewardedVideo();

    if (adsOn())
        requestInterstitial();
    else
        world().log().info("No Ad:Interstital Already paid");
}

void AdManager::onDestroy() {
    world().clearInstance(this);
}

ads::AdNetwork* AdManager::network() const {
    return const_cast<World&>(world()).service<ads::AdNetwork>();
}

bool AdManager::adsOn() {
    return prefs_.getInt(world(), PrefKey::NO_AD, PrefDefault::NO_AD) == 1;
}

// ---------------------------------------------------------------- banner and interstitial

void AdManager::hideAd() {
    if (bannerView) bannerView->hide();
}

void AdManager::showAd() {
    // The ad-free purchase may have been made while another scene was on screen.
    if (!adsOn()) {
        removeAd();
        return;
    }
    if (bannerView) bannerView->show();
}

void AdManager::removeAd() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
    dropInterstitial();
}

void AdManager::dropInterstitial() {
    onInterstitialLoaded_.reset();
    onInterstitialFailed_.reset();
    onInterstitialOpened_.reset();
    onInterstitialClosed_.reset();
    if (interstitial) interstitial->destroy();
    interstitial.reset();
}

void AdManager::ShowInterstitial() {
    if (!adsOn()) {
        removeAd();
        return;
    }
    // Callers ask just before they load the next scene: the cover goes up over that one.
    interstitialAskedAt_ = world().frameCount();
}

void AdManager::requestInterstitial() {
    ads::AdNetwork* ads = network();
    if (!ads) return;
    dropInterstitial();
    if (!adsOn()) return;
    interstitial = ads->createInterstitial(Android_Interstitials_Ad_Unit);
    Log& log = world().log();
    onInterstitialLoaded_ =
        interstitial->loaded.subscribe([&log] { log.info("AdManager: interstitial loaded"); });
    onInterstitialFailed_ = interstitial->failedToLoad.subscribe(
        [&log](const std::string& why) { log.info("AdManager: interstitial failed to load: " + why); });
    onInterstitialOpened_ =
        interstitial->opened.subscribe([&log] { log.info("AdManager: interstitial opened"); });
    // The next one is requested in update(), not from inside this advert's own event.
    onInterstitialClosed_ = interstitial->closed.subscribe([this] { isClosedInterstitial = true; });
    interstitial->loadAd({});
}

// ---------------------------------------------------------------- rewarded videos

bool AdManager::showRewardedVideo() {
    return startVideo(false);
}

bool AdManager::showRewardedVideoToDoubleCoins() {
    return startVideo(true);
}

bool AdManager::startVideo(bool doubleCoins) {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        // The offer is fixed now: what it pays and where it was made do not change with the
        // scene on screen when the reward comes.
        offer_ = Offer{};
        offer_.shown = true;
        offer_.doubleCoins = doubleCoins;
        offer_.screenSerial = screenSerial_;
        if (doubleCoins && photonManager) offer_.doubledPrize = photonManager->doubledPrize();
        rewardBasedVideo->show();
        return true;
    }
    if (failedToloadRewarded || !rewardBasedVideo) {
        if (manager) manager->showRewardedReTryPanel();
        return false;
    }
    // Still loading: nothing to show yet, and nothing to retry.
    return true;
}

void AdManager::RetryRewardedVideo() {
    requestRewardedVideo();
}

void AdManager::requestRewardedVideo() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->loadAd({}, Android_Rewarded_Ad_Unit);
    failedToloadRewarded = false;
}

void AdManager::rewardUser(std::int32_t reward) {
    changeCoins(world(), reward, CoinSave::ToLeaderboard);
}

std::int32_t AdManager::creditXp() {
    auto* progression = LeaderBoardManager::getInstance(world());
    if (!progression) return 0;
    // A panel shows only XP that was added: none while the level thresholds are not loaded.
    return progression->UpdatePlayerXp(progression->REWARDED_AD_XP) < 0 ? 0 : progression->REWARDED_AD_XP;
}

void AdManager::payReward() {
    const Offer offer = std::exchange(offer_, Offer{});
    // A reward event with no video shown for it (a stray or repeated one) pays nothing.
    if (!offer.shown) {
        world().log().info("AdManager: reward without a video shown, nothing paid");
        return;
    }
    const std::int32_t xp = creditXp();
    if (!offer.doubleCoins) {
        rewardUser(WATCH_AD_COINS);
        if (manager) manager->showCoinRewardPanel(WATCH_AD_COINS, xp);
        if (photonManager) photonManager->showCoinRewardPanel(WATCH_AD_COINS, xp);
        return;
    }
    rewardUser(offer.doubledPrize);
    if (photonManager && offer.screenSerial == screenSerial_) {
        photonManager->showDoubledCoins(offer.doubledPrize, xp);
        return;
    }
    // The match that offered it is gone: the screen now there says what was paid.
    if (manager) manager->showCoinRewardPanel(offer.doubledPrize, xp);
    if (photonManager) photonManager->showCoinRewardPanel(offer.doubledPrize, xp);
}

void AdManager::update() {
    if (interstitialAskedAt_ >= 0 && world().frameCount() > interstitialAskedAt_) {
        interstitialAskedAt_ = -1;
        if (!adsOn())
            removeAd();
        else if (interstitial && interstitial->isLoaded())
            interstitial->show();
    }
    if (isRewarded) {
        isRewarded = false;
        payReward();
    }
    if (isClosedRewardedVideo) {
        isClosedRewardedVideo = false;
        // A video closed unpaid ends its offer: a later stray reward finds none.
        offer_ = Offer{};
        requestRewardedVideo();
    }
    if (isClosedInterstitial) {
        isClosedInterstitial = false;
        if (adsOn())
            requestInterstitial();
        else
            removeAd();
    }
}

}  // namespace zc
