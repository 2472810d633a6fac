#include "services/ads/LocalAdNetwork.h"

#include "services/ads/AdServer.h"
#include "services/ads/LocalAdverts.h"

namespace zc::ads {

LocalAdNetwork::LocalAdNetwork(World& world, LocalAdSettings settings)
    : server_(std::make_shared<AdServer>(world, std::move(settings))),
      rewarded_(std::make_unique<LocalRewardedVideo>(server_)) {}

LocalAdNetwork::~LocalAdNetwork() = default;

// The local network has one position; the parameter is there for the game's call to read as
// it would on a phone.
std::unique_ptr<BannerView> LocalAdNetwork::createBanner(const std::string& unitId, AdPosition) {
    return std::make_unique<LocalBanner>(server_, unitId);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::createInterstitial(const std::string& unitId) {
    return std::make_unique<LocalInterstitial>(server_, unitId);
}

RewardedVideoAd& LocalAdNetwork::rewardedVideo() {
    return *rewarded_;
}

}  // namespace zc::ads
