#include "match/TurnTimer.h"

#include <algorithm>

#include "engine/World.h"

namespace zc {

void TurnTimer::beginTurn() {
    turnStart_ = world().time();
    running_ = true;
}

float TurnTimer::remainingSeconds() const {
    if (!running_) return 0;
    const double left = static_cast<double>(turnLength_) - (world().time() - turnStart_);
    return static_cast<float>(std::max(0.0, left));
}

std::optional<double> TurnTimer::wakeAt() const {
    if (!running_) return std::nullopt;
    return turnStart_ + static_cast<double>(turnLength_);
}

void TurnTimer::update() {
    if (!running_ || world().time() - turnStart_ < static_cast<double>(turnLength_)) return;
    // Over before the notice, so a beginTurn() inside it starts the next turn.
    running_ = false;
    if (listener_) listener_->OnTurnTimeEnds();
}

}  // namespace zc
