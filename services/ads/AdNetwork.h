// The adverts the game shows, as a phone's ad SDK offers them: a banner at the bottom of the
// screen, interstitials that cover it between two parts of the game, and the one shared
// rewarded video that pays when watched to the end.
//
// Every event is delivered on the World's thread during tick (posted with World::post), never
// from inside the call that caused it, so a listener may call back into the advert freely. An
// advert object that is destroyed takes its undelivered events with it, and a listener whose
// Subscription is dropped hears nothing more.
//
// Life of each kind:
//   banner        create -> loadAd -> loaded | failedToLoad; shown from creation until hide(),
//                 drawn once an advert has loaded; destroy() (or dropping it) takes it away.
//   interstitial  create -> loadAd -> loaded | failedToLoad -> show -> opened -> closed; one
//                 advert is shown once, then a new interstitial is made for the next.
//   rewarded      the network's one object: loadAd -> loaded | failedToLoad -> show -> opened
//                 -> rewarded (only when watched to the end) -> closed; load again for the next.
// Showing what has not loaded (still loading, failed, already shown) does nothing but log.
#pragma once

#include <memory>
#include <string>

#include "services/ads/AdSignal.h"

namespace zc::ads {

// What the game asks an advert for; the local network serves every request alike.
struct AdRequest {};

// What a rewarded video pays, as set on the network's side for the unit.
struct Reward {
    std::string type;
    int amount = 0;
};

enum class AdPosition { Bottom };

// The banner's height in canvas pixels, across the whole width of the design area at its
// bottom: the menus leave this much room under their own buttons.
inline constexpr float kBannerHeight = 110;

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Takes the banner off the screen for good; later calls do nothing.
    virtual void destroy() = 0;

    AdSignal<> loaded;
    AdSignal<std::string> failedToLoad;  // the reason, for the log
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Closes it if shown (without a closed event) and ends it; later calls do nothing.
    virtual void destroy() = 0;

    AdSignal<> loaded;
    AdSignal<std::string> failedToLoad;
    AdSignal<> opened;
    AdSignal<> closed;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdSignal<> loaded;
    AdSignal<std::string> failedToLoad;
    AdSignal<> opened;
    AdSignal<Reward> rewarded;
    AdSignal<> closed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    // The one rewarded-video object, alive as long as the network.
    virtual RewardedVideoAd& rewardedVideo() = 0;
};

}  // namespace zc::ads
