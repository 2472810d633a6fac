/*
 * Keeps one strip on screen in step with three facts: the banner is meant to be visible, an advert
 * has been served, and the banner is not destroyed. A fill, show(), hide() and destroy() change
 * those facts and then call refresh(), which opens or closes the strip to match. A hidden banner
 * can still load, and its advert appears at the next show().
 */
#include "engine/World.h"
#include "services/ads/AdCovers.h"
#include "services/ads/AdServer.h"
#include "services/ads/HouseAdverts.h"
#include "services/ads/LocalAdverts.h"

namespace zc::ads {

LocalBanner::LocalBanner(std::shared_ptr<AdServer> server, std::string unitId)
    : server_(std::move(server)), unitId_(std::move(unitId)) {}

LocalBanner::~LocalBanner() {
    destroy();
}

void LocalBanner::loadAd(const AdRequest&) {
    Log& log = server_->world().log();
    if (state_ == AdState::Destroyed) {
        log.info("ads: banner " + unitId_ + " is destroyed; load ignored");
        return;
    }
    loadAdvert(
        *server_, token_, state_, loadNumber_, "banner " + unitId_,
        [this](std::size_t advert) {
            // A new advert replaces the one on screen.
            if (strip_ && advert_ != advert) {
                // Cleared first so that closing cannot call back into the banner. With strip_
                // null, refresh() below can open the new advert; the same advert served again
                // leaves the strip alone.
                strip_->onGone = nullptr;
                strip_->close();
                strip_ = nullptr;
            }
            advert_ = advert;
            refresh();
            loaded.emit();
        },
        [this] { failedToLoad.emit("no fill"); });
}

void LocalBanner::show() {
    if (state_ == AdState::Destroyed) {
        server_->world().log().info("ads: banner " + unitId_ + " is destroyed; show ignored");
        return;
    }
    if (!advert_)
        server_->world().log().info("ads: banner " + unitId_ + " shown while " + stateName(state_) +
                                    ": nothing to show yet");
    visible_ = true;
    refresh();
}

void LocalBanner::hide() {
    visible_ = false;
    refresh();
}

void LocalBanner::destroy() {
    state_ = AdState::Destroyed;
    token_.reset();  // drops every answer and event still on its way
    refresh();
}

void LocalBanner::refresh() {
    const bool wanted = visible_ && advert_ && state_ != AdState::Destroyed;
    if (wanted && !strip_) {
        strip_ = openBannerStrip(server_->world(), houseAdverts()[*advert_]);
        // A strip that goes away by itself only clears the pointer; advert_ stays, so a later
        // show() opens it again.
        strip_->onGone = [this] { strip_ = nullptr; };
    } else if (!wanted && strip_) {
        strip_->onGone = nullptr;
        strip_->close();
        strip_ = nullptr;
    }
}

}  // namespace zc::ads
