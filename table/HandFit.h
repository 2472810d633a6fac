// Keeps a hand's cards inside the stretch of the table the scene gives that hand. The hands'
// layouts are fixed in their containers' own units, and a long hand (above all the local
// player's flat row, 0.6 apart, or a side seat's twenty backs) would run past the screen's
// edges, under a player's picture or into the direction arrows. This shrinks the container
// just enough to keep every card in its stretch and, where the stretch is not centred on the
// container, slides the container along it as little as it must; it grows back and returns
// as the hand gets shorter.
//
// The stretch is measured along one axis (x for a hand that runs across the screen, y for
// one that runs down its edge), in world units from the container's resting place. A card's
// reach along that axis is the box round its picture at its current tilt, so a fan's tilted
// end cards count with their corners.
//
// The fit follows the cards smoothly. The local hand holds still while the pointer is down,
// so a card being dragged never moves or changes size under the player's finger.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc {

class HandFit : public Component {
public:
    enum class Axis { X, Y };
    HandFit() { markAlwaysIdle(); }

    Axis axis = Axis::X;
    // The stretch the cards may use, in world units from the container's resting place.
    float lowest = -2.75f;
    float highest = 2.75f;
    // Half a card picture's width and height in the container's units.
    Vec2 cardHalfSize{0.5f, 0.75f};
    // The container's size when the hand fits as it is.
    float fullScale = 1.0f;
    // How quickly the fit follows: the share of the gap closed per second.
    float followRate = 8.0f;
    // Hold still while the pointer is down (the hand the player touches).
    bool holdWhilePressed = false;

    struct Fit {
        float scale = 1;
        float offset = 0;  // along the axis, world units from the resting place
    };
    // The fit of a hand whose cards reach from `low` to `high` along the axis, in the
    // container's units: the largest scale up to fullScale whose span fits the stretch, and
    // the smallest slide that brings it inside.
    Fit fitFor(float low, float high) const;

protected:
    void lateUpdate() override;
    // The hand has come to rest: a further step would leave scale and slide as they are.
    bool idle() const override;
    // The step its lateUpdate would take, towards the cards as they lie (they may be in flight).
    void stepSkippedFrame() override { lateUpdate(); }

private:
    // The fit of the cards as they lie now.
    Fit target() const;
    // One frame's step from the present scale and slide towards `to`, applied.
    void stepTowards(const Fit& to);

    // The slide applied so far, so a move of the container by anyone else is kept.
    float appliedOffset_ = 0;
    // The last step moved nothing: the hand is at rest while its cards stay as they are.
    bool atRest_ = false;
    // |cos| and |sin| of each card's turn, by child index, worked out again only when its
    // rotation changes.
    struct Turn {
        float rotation;
        float c;
        float s;
    };
    mutable std::vector<Turn> turns_;
};

}  // namespace zc
