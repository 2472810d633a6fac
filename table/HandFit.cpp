/*
 * Each late update measures how far the hand's live, active cards reach along the axis, turns that
 * into a target scale and slide, and moves the container part of the way there. Card positions are
 * read in the container's own units, so the scale already applied does not feed back into the
 * target.
 */
#include "table/HandFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace zc {

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

}  // namespace

HandFit::Fit HandFit::fitFor(float low, float high) const {
    Fit fit{fullScale, 0};
    // With no card to measure, target() passes its untouched starting limits, low above high, and
    // the container heads back to full size with no slide.
    if (high < low) return fit;
    const float span = high - low;
    const float room = highest - lowest;
    // With a stretch of -2.75 to 2.75 and full scale 1, cards from -1 to 4 keep scale 1 and slide
    // by -1.25; cards from -3.3 to 3.3 shrink to about 0.83.
    if (span > 0 && room > 0) fit.scale = std::min(fullScale, room / span);
    // Already inside: stay put. Otherwise slide the nearer end in; with the span as wide as the
    // stretch, both ends land on its edges.
    if (fit.scale * low < lowest)
        fit.offset = lowest - fit.scale * low;
    else if (fit.scale * high > highest)
        fit.offset = highest - fit.scale * high;
    return fit;
}

HandFit::Fit HandFit::target() const {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    const auto& cards = gameObject().children();
    // NaN equals nothing, so a new entry is always worked out on first use. Entries depend on
    // rotation alone and stay right when children change places.
    if (turns_.size() < cards.size())
        turns_.resize(cards.size(), Turn{std::numeric_limits<float>::quiet_NaN(), 0, 0});
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const GameObject* card = cards[i];
        if (!card || card->isDestroyed() || !card->activeSelf()) continue;
        const Transform& t = card->transform();
        Turn& turn = turns_[i];
        if (!(turn.rotation == t.localRotation)) {
            turn = {t.localRotation, std::fabs(std::cos(t.localRotation * kDegreesToRadians)),
                    std::fabs(std::sin(t.localRotation * kDegreesToRadians))};
        }
        const float c = turn.c;
        const float s = turn.s;
        const float along = axis == Axis::X ? t.localPosition.x : t.localPosition.y;
        // A card turned by 90 degrees reaches half its height along x.
        const float reach = axis == Axis::X ? c * cardHalfSize.x + s * cardHalfSize.y
                                            : s * cardHalfSize.x + c * cardHalfSize.y;
        low = std::min(low, along - reach);
        high = std::max(high, along + reach);
    }
    return fitFor(low, high);
}

void HandFit::stepTowards(const Fit& to) {
    // The cap stops a long frame from overshooting: at rate 8, 0.125 s or more lands on the
    // target.
    const float share = std::min(1.0f, followRate * world().deltaTime());
    Vec2& scale = transform().localScale;
    const float nextScale = scale.x + (to.scale - scale.x) * share;
    const float nextOffset = appliedOffset_ + (to.offset - appliedOffset_) * share;
    atRest_ = nextScale == scale.x && nextScale == scale.y && nextOffset == appliedOffset_;
    scale = {nextScale, nextScale};
    Vec3& position = transform().localPosition;
    (axis == Axis::X ? position.x : position.y) += nextOffset - appliedOffset_;
    appliedOffset_ = nextOffset;
}

bool HandFit::idle() const {
    // Held: it waits. Otherwise its steps follow its cards alone: stepSkippedFrame takes them.
    return true;
}

void HandFit::lateUpdate() {
    if (holdWhilePressed && world().input().pointerHeld()) return;
    stepTowards(target());
}

}  // namespace zc
