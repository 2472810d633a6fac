/*
 * Takes an interstitial through one cycle: a load fills it, show() covers the scene, and the
 * cover's end leaves it empty, so each showing needs a fresh load. The opened and closed events go
 * through the server with the token, which destroy() drops before it takes down the cover.
 */
#include "engine/World.h"
#include "services/ads/AdCovers.h"
#include "services/ads/AdServer.h"
#include "services/ads/HouseAdverts.h"
#include "services/ads/LocalAdverts.h"

namespace zc::ads {

LocalInterstitial::LocalInterstitial(std::shared_ptr<AdServer> server, std::string unitId)
    : server_(std::move(server)), unitId_(std::move(unitId)) {}

LocalInterstitial::~LocalInterstitial() {
    destroy();
}

void LocalInterstitial::loadAd(const AdRequest&) {
    Log& log = server_->world().log();
    if (state_ == AdState::Destroyed || state_ == AdState::Showing) {
        log.info("ads: interstitial " + unitId_ + " is " + stateName(state_) + "; load ignored");
        return;
    }
    loadAdvert(
        *server_, token_, state_, loadNumber_, "interstitial " + unitId_,
        [this](std::size_t advert) {
            advert_ = advert;
            loaded.emit();
        },
        [this] { failedToLoad.emit("no fill"); });
}

void LocalInterstitial::show() {
    World& world = server_->world();
    if (state_ != AdState::Loaded) {
        world.log().info("ads: interstitial " + unitId_ + " not shown: " + stateName(state_));
        return;
    }
    // Refused before the state changes, so the advert stays loaded and a later show() can still
    // use it.
    if (world.activeScene().empty()) {
        world.log().info("ads: interstitial " + unitId_ + " not shown: no scene to cover");
        return;
    }
    state_ = AdState::Showing;
    cover_ = openInterstitialCover(world, houseAdverts()[advert_], server_->settings().closeDelaySeconds);
    // Closed by its button or gone with its scene: either way the advert is spent.
    cover_->onGone = [this] {
        cover_ = nullptr;
        state_ = AdState::Empty;
        server_->deliver(token_, [this] { closed.emit(); });
    };
    server_->deliver(token_, [this] { opened.emit(); });
}

void LocalInterstitial::destroy() {
    state_ = AdState::Destroyed;
    token_.reset();
    if (cover_) {
        // Detached before closing, so onGone cannot put a destroyed advert back to Empty, a state
        // in which loadAd() would accept it again.
        cover_->onGone = nullptr;
        cover_->close();
        cover_ = nullptr;
    }
}

}  // namespace zc::ads
