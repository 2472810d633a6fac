/*
 * Plays a loaded advert as a video and reports how it went: opened, rewarded if it ran to its end,
 * and closed. The cover drives the last two through callbacks, which hand them to the server with
 * the token rather than emitting directly.
 */
#include "engine/World.h"
#include "services/ads/AdCovers.h"
#include "services/ads/AdServer.h"
#include "services/ads/HouseAdverts.h"
#include "services/ads/LocalAdverts.h"

namespace zc::ads {

LocalRewardedVideo::LocalRewardedVideo(std::shared_ptr<AdServer> server) : server_(std::move(server)) {}

LocalRewardedVideo::~LocalRewardedVideo() {
    token_.reset();
    if (cover_) {
        // Both callbacks capture this, so they are detached before the cover is closed.
        cover_->onGone = nullptr;
        cover_->onFinished = nullptr;
        cover_->close();
    }
}

void LocalRewardedVideo::loadAd(const AdRequest&, const std::string& unitId) {
    Log& log = server_->world().log();
    if (state_ == AdState::Showing) {
        log.info("ads: rewarded video is showing; load ignored");
        return;
    }
    unitId_ = unitId;
    loadAdvert(
        *server_, token_, state_, loadNumber_, "rewarded video " + unitId_,
        [this](std::size_t advert) {
            advert_ = advert;
            loaded.emit();
        },
        [this] { failedToLoad.emit("no fill"); });
}

void LocalRewardedVideo::show() {
    World& world = server_->world();
    if (state_ != AdState::Loaded) {
        world.log().info(std::string("ads: rewarded video not shown: ") + stateName(state_));
        return;
    }
    if (world.activeScene().empty()) {
        world.log().info("ads: rewarded video not shown: no scene to cover");
        return;
    }
    const LocalAdSettings& settings = server_->settings();
    // One reward, fixed when the video starts, goes to both the cover and the rewarded event; with
    // the default settings it is 500 coins.
    const Reward reward{settings.rewardType, settings.rewardAmount};
    state_ = AdState::Showing;
    cover_ = openVideoCover(world, houseAdverts()[advert_], settings.videoSeconds, reward);
    // The cover calls this once, and only when the video has run to its end.
    cover_->onFinished = [this, reward] {
        // The reward leaves the state at Showing; onGone is what frees the unit, so a load made
        // between the reward and the close is ignored.
        server_->deliver(token_, [this, reward] { rewarded.emit(reward); });
    };
    // Closed early, after the end or gone with its scene; the next video needs a new load.
    cover_->onGone = [this] {
        cover_ = nullptr;
        state_ = AdState::Empty;
        server_->deliver(token_, [this] { closed.emit(); });
    };
    server_->deliver(token_, [this] { opened.emit(); });
}

}  // namespace zc::ads
