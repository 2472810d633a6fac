// The desktop's ad network: it serves only the game's own house adverts (its modes and
// features), after a load delay and at a fill rate set by LocalAdSettings, and draws them over
// the current scene with the services' sheet widgets. Provide it to the World as AdNetwork.
//
// The World must outlive the network and every advert it made.
#pragma once

#include <memory>

#include "services/ads/AdNetwork.h"
#include "services/ads/LocalAdSettings.h"

namespace zc {
class World;
}

namespace zc::ads {

class AdServer;
class LocalRewardedVideo;

class LocalAdNetwork final : public AdNetwork {
public:
    LocalAdNetwork(World& world, LocalAdSettings settings = {});
    ~LocalAdNetwork() override;

    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardedVideoAd& rewardedVideo() override;

private:
    std::shared_ptr<AdServer> server_;
    std::unique_ptr<LocalRewardedVideo> rewarded_;
};

}  // namespace zc::ads
