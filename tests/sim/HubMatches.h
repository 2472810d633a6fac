// Simulated matches on one in-process hub, ticked together on its virtual clock until every
// one is done, for the simulator's tests.
#pragma once

#include <algorithm>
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
    // With skipIdle, frames in which nothing can happen are left out as the simulator does.
    void playToEnd(bool skipIdle = false) {
        auto playing = [&] {
            for (auto& m : matches_)
                if (!m->done()) return true;
            return false;
        };
        while (playing()) {
            devices_.tick(kFrame);
            for (auto& m : matches_) m->tick(kFrame);
            if (skipIdle) skipIdleFrames();
        }
    }
    long long framesSkipped() const { return skipped_; }
    rooms::RoomHub& hub() { return devices_.hub(); }

private:
    void skipIdleFrames() {
        long long n = 1 << 20;
        std::vector<devices::Device*> ticked;
        for (auto& m : matches_) {
            if (m->done()) continue;
            n = std::min(n, m->idleTicks(kFrame, n));
            m->tickedDevices(ticked);
        }
        n = std::min(n, devices_.idleTicks(ticked, kFrame, n));
        if (n <= 0) return;
        devices_.skipTicks(n, kFrame);
        for (auto& m : matches_)
            if (!m->done()) m->skipTicks(n, kFrame);
        skipped_ += n;
    }

    long long skipped_ = 0;
    // The hub and its clock; the matches hold their own devices.
    devices::HubDevices devices_;
    // After the hub: the matches' devices hang up before it goes.
    std::vector<std::unique_ptr<SimMatch>> matches_;
};

}  // namespace zc::sim
