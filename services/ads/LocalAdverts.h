// The local network's three kinds of advert. Each holds a token that every posted answer and
// event checks, so nothing reaches an advert that has been destroyed, and a pointer to what it
// draws that the drawing clears when it leaves the screen, so neither outlives the other.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/ads/AdNetwork.h"

namespace zc::ads {

class AdServer;
class AdSurface;
class InterstitialCover;
class VideoCover;

// Where an advert is; the log says it when a call does not fit.
enum class AdState { Empty, Loading, Loaded, Failed, Showing, Destroyed };
const char* stateName(AdState state);

// One load of an advert unit, the same for all three kinds: the unit is Loading until the server
// answers; a newer load makes an older one's answer stale, and an answer counts only while the unit
// still waits for it. `kind` names the unit in the log ("banner UNIT"). On a fill the unit is Loaded
// and `filled` gets the advert; on none it is Failed and `noFill` runs. Both run only while `token`
// lives, so they may use the unit that owns it.
void loadAdvert(AdServer& server, const std::shared_ptr<int>& token, AdState& state, unsigned& loadNumber,
                const std::string& kind, std::function<void(std::size_t advert)> filled,
                std::function<void()> noFill);

class LocalBanner final : public BannerView {
public:
    LocalBanner(std::shared_ptr<AdServer> server, std::string unitId);
    ~LocalBanner() override;
    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;

private:
    // Puts the strip on the screen or takes it off, as visible_ and the advert say.
    void refresh();

    std::shared_ptr<AdServer> server_;
    std::string unitId_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    AdState state_ = AdState::Empty;
    std::optional<std::size_t> advert_;  // the last one served: kept through a failed reload
    bool visible_ = true;
    unsigned loadNumber_ = 0;  // a newer load makes the answer of an older one stale
    AdSurface* strip_ = nullptr;
};

class LocalInterstitial final : public InterstitialAd {
public:
    LocalInterstitial(std::shared_ptr<AdServer> server, std::string unitId);
    ~LocalInterstitial() override;
    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return state_ == AdState::Loaded; }
    void show() override;
    void destroy() override;

private:
    std::shared_ptr<AdServer> server_;
    std::string unitId_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    AdState state_ = AdState::Empty;
    std::size_t advert_ = 0;
    unsigned loadNumber_ = 0;
    InterstitialCover* cover_ = nullptr;
};

class LocalRewardedVideo final : public RewardedVideoAd {
public:
    explicit LocalRewardedVideo(std::shared_ptr<AdServer> server);
    ~LocalRewardedVideo() override;
    void loadAd(const AdRequest& request, const std::string& unitId) override;
    bool isLoaded() const override { return state_ == AdState::Loaded; }
    void show() override;

private:
    std::shared_ptr<AdServer> server_;
    std::string unitId_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    AdState state_ = AdState::Empty;
    std::size_t advert_ = 0;
    unsigned loadNumber_ = 0;
    VideoCover* cover_ = nullptr;
};

}  // namespace zc::ads
