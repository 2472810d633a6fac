// The game's adverts: the banner at the bottom of the menu screens, an interstitial between a
// finished game and the menu, and the shared rewarded video that pays coins and XP or doubles a
// match's prize. It goes through the World's ads::AdNetwork; without one it does nothing.
//
// A persistent object: the menu and match scenes each make one, and a later copy hands the
// controllers of its scene (each may be absent) to the live one, so a reward is always shown
// by the scene on screen. The network's events only set flags; coins, XP and panels are
// handled in update(), on the frame after the event.
//
// The "no_ad" preference is 1 while adverts are on and 0 once they were bought off. With it 0
// there is no banner and no interstitial, whichever scene asks; rewarded videos stay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "monetisation/AdScreens.h"
#include "progression/PrefsOrDefaults.h"
#include "services/ads/AdNetwork.h"

namespace zc {

class World;

class AdManager : public Component {
public:
    // ---- settings (a scene may set them) ----
    std::int32_t WATCH_AD_COINS = 500;
    std::string Android_Banner_Ad_Unit = "zc-banner";
    std::string Android_Rewarded_Ad_Unit = "zc-rewarded";
    std::string Android_Interstitials_Ad_Unit = "zc-interstitial";

    static AdManager* getInstance(World& world);

    // The controllers of the scene that made this copy, set by its builder; a copy hands them
    // to the live object when it wakes.
    AdRewardScreen* manager = nullptr;
    MatchAdScreen* photonManager = nullptr;

    // A controller that goes away before its scene does is forgotten.
    void forgetScreen(const AdRewardScreen* screen);

    void hideAd();
    void showAd();
    // Takes the banner and the interstitial away for good (after the ad-free purchase).
    void removeAd();
    void ShowInterstitial();
    // False when no video can be shown: the menu then shows its retry panel.
    bool showRewardedVideo();
    bool showRewardedVideoToDoubleCoins();
    void RetryRewardedVideo();
    // Adds the coins to the stored balance and the leaderboard record.
    void rewardUser(std::int32_t reward);

    // ---- what tests read ----
    bool adsOn();
    bool hasBanner() const { return bannerView != nullptr; }
    bool hasInterstitial() const { return interstitial != nullptr; }
    bool failedToLoadRewarded() const { return failedToloadRewarded; }

protected:
    void awake() override;
    void start() override;
    void handOverTo(AdManager& live) const;
    void update() override;
    // Nothing asked for or heard of that the next update would take up.
    bool idle() const override {
        return interstitialAskedAt_ < 0 && !isRewarded && !isClosedRewardedVideo && !isClosedInterstitial;
    }
    void onDestroy() override;

private:
    // What a video was started for, kept until it pays: the reward belongs to that offer and
    // to the screen it came from, whatever is on screen by then.
    struct Offer {
        // A video was shown for it: only then does the network's reward pay.
        bool shown = false;
        bool doubleCoins = false;
        std::int32_t doubledPrize = 0;
        std::uint64_t screenSerial = 0;
    };

    bool startVideo(bool doubleCoins);
    void requestRewardedVideo();
    void requestInterstitial();
    void dropInterstitial();
    void payReward();
    // Credits the video's XP; answers what was credited, for the panel to show.
    std::int32_t creditXp();
    ads::AdNetwork* network() const;

    std::unique_ptr<ads::BannerView> bannerView;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    ads::RewardedVideoAd* rewardBasedVideo = nullptr;
    bool failedToloadRewarded = false;
    bool isRewarded = false;
    bool isClosedRewardedVideo = false;
    bool isClosedInterstitial = false;
    // The frame ShowInterstitial was asked in; shown from the next frame's update, after a
    // scene load the caller made in the same breath (the load would take the cover away).
    long long interstitialAskedAt_ = -1;
    Offer offer_;

    // Counts the scenes handed over, so an offer knows whether its screen is still there.
    std::uint64_t screenSerial_ = 0;

    PrefsOrDefaults prefs_{"AdManager"};
    ads::Subscription onRewarded_, onLoaded_, onFailed_, onClosed_;
    ads::Subscription onInterstitialLoaded_, onInterstitialFailed_, onInterstitialOpened_,
        onInterstitialClosed_;
};

}  // namespace zc
