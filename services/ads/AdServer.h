// The serving side of the local network: each load is answered after the set delay, filled
// or not as the World's seeded random generator decides at the moment of the request, so a
// seeded run serves the same adverts in the same order. Shared by the network and every
// advert it made, so whichever goes last takes the frame poller with it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/LocalAdSettings.h"

namespace zc {
class World;
}

namespace zc::ads {

class AdServer {
public:
    AdServer(World& world, LocalAdSettings settings);
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    World& world() const { return world_; }
    const LocalAdSettings& settings() const { return settings_; }

    // `answer` gets the index of the house advert served, or nothing for no fill. It runs
    // posted, in the first frame after the delay has passed, and not at all once `requester`
    // has expired.
    void load(std::weak_ptr<void> requester, std::function<void(std::optional<std::size_t> advert)> answer);

    // Runs fn posted (during the next tick) unless `requester` has expired by then.
    void deliver(std::weak_ptr<void> requester, std::function<void()> fn);

private:
    struct Pending {
        double due;
        std::weak_ptr<void> requester;
        std::function<void()> run;
    };
    void poll();

    World& world_;
    LocalAdSettings settings_;
    std::string poller_;
    std::vector<Pending> pending_;
};

}  // namespace zc::ads
