// Simulated matches on one in-process hub, ticked together on its virtual clock until every
// one is done, for the simulator's tests.
#pragma once

#include <memory>
#include <vector>

#include "devices/HubDevices.h"
#include "sim/SimMatch.h"

namespace zc::sim {

class HubMatches {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    SimMatch& add(MatchPlan plan) {
        matches_.push_back(std::make_unique<SimMatch>(plan, [this](const devices::DeviceSetup& setup) {
            return devices::Device::onHub(hub(), setup);
        }));
        return *matches_.back();
    }
    void playToEnd() {
        auto playing = [&] {
            for (auto& m : matches_)
                if (!m->done()) return true;
            return false;
        };
        while (playing()) {
            devices_.tick(kFrame);
            for (auto& m : matches_) m->tick(kFrame);
        }
    }
    rooms::RoomHub& hub() { return devices_.hub(); }

private:
    // The hub and its clock; the matches hold their own devices.
    devices::HubDevices devices_;
    // After the hub: the matches' devices hang up before it goes.
    std::vector<std::unique_ptr<SimMatch>> matches_;
};

}  // namespace zc::sim
