// The clock of devices that share the in-process hub: game time moved by fixed steps, never the
// wall clock, so a run replays exactly.
#pragma once

#include <cmath>
#include <cstdint>

namespace zc::devices {

class VirtualClock {
public:
    void advance(float dtSeconds) {
        exactMs_ += static_cast<double>(dtSeconds) * 1000.0;
        nowMs_ = static_cast<std::int64_t>(std::llround(exactMs_));
    }
    // Whole milliseconds, for the hub.
    std::int64_t nowMs() const { return nowMs_; }
    // The time before rounding, so many small steps add up right.
    double exactMs() const { return exactMs_; }

private:
    std::int64_t nowMs_ = 0;
    double exactMs_ = 0;
};

}  // namespace zc::devices
