// The frame steps of a run against a real server: game time is wall time times the scale.
//
// A frame lasts at least its game step divided by the scale (the thread sleeps the rest), so
// an idle run does not spin; a frame that took long is cut to maxStep of game time, because
// the auto-player's drag and the card flights need several frames.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace zc::sim {

class FramePacer {
public:
    FramePacer(float timeScale, float minStep, float maxStep)
        : scale_(timeScale), minStep_(minStep), maxStep_(maxStep), last_(Clock::now()) {}

    // Waits out the rest of a short frame, then answers the game seconds since the last call.
    float next() {
        const auto shortest = std::chrono::duration<double>(double(minStep_) / double(scale_));
        auto now = Clock::now();
        if (now - last_ < shortest) {
            std::this_thread::sleep_until(last_ + std::chrono::duration_cast<Clock::duration>(shortest));
            now = Clock::now();
        }
        const double wall = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return std::min(float(wall) * scale_, maxStep_);
    }

private:
    using Clock = std::chrono::steady_clock;
    float scale_, minStep_, maxStep_;
    Clock::time_point last_;
};

}  // namespace zc::sim
