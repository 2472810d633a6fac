#include "services/ads/AdServer.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/World.h"
#include "services/ads/HouseAdverts.h"

namespace zc::ads {

// Its own poller name, as a second network on the same World (a test's) must not take the
// first one's poller away when it goes.
AdServer::AdServer(World& world, LocalAdSettings settings)
    : world_(world),
      settings_(std::move(settings)),
      poller_("local-ad-server-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) {
    world_.addFramePoller(poller_, [this] { poll(); });
}

AdServer::~AdServer() {
    world_.removeFramePoller(poller_);
}

void AdServer::load(std::weak_ptr<void> requester, std::function<void(std::optional<std::size_t>)> answer) {
    std::optional<std::size_t> advert;
    // value() < 1 always, so a fill rate of 1 fills every load and 0 none.
    if (world_.random().value() < settings_.fillRate)
        advert = static_cast<std::size_t>(world_.random().range(0, static_cast<int>(houseAdverts().size())));
    auto run = [answer = std::move(answer), advert] { answer(advert); };
    if (settings_.loadSeconds <= 0) {
        deliver(std::move(requester), std::move(run));
        return;
    }
    pending_.push_back({world_.time() + settings_.loadSeconds, std::move(requester), std::move(run)});
}

void AdServer::deliver(std::weak_ptr<void> requester, std::function<void()> fn) {
    world_.post([requester = std::move(requester), fn = std::move(fn)] {
        if (!requester.expired()) fn();
    });
}

void AdServer::poll() {
    const double now = world_.time();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->requester.expired()) {
            it = pending_.erase(it);
        } else if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) deliver(std::move(p.requester), std::move(p.run));
}

}  // namespace zc::ads
