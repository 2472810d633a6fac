// Keeps the local hand inside the table's width. The hand's layouts are fixed in the
// container's own units, and a long hand (above all the flat row, 0.6 apart) runs past the
// screen's edges, where its end cards could be neither seen nor touched. This shrinks the
// container just enough to show every card, and grows it back as the hand gets shorter.
//
// The size follows the cards smoothly and holds still while the pointer is down, so a card
// being dragged never changes the scale under the player's finger.
#pragma once

#include "engine/Component.h"

namespace zc::scenes {

class LocalHandFit : public Component {
public:
    // World units either side of the container's centre that the cards may use.
    float halfWidth = 2.75f;
    // Half a card's width in the container's units, plus a small margin.
    float cardHalfWidth = 0.55f;
    // The container's size when the hand fits as it is.
    float fullScale = 1.0f;
    // How quickly the size follows: the share of the gap closed per second.
    float followRate = 8.0f;

    // The scale that shows every card of a hand whose card centres reach `extent` either
    // side of the container's centre.
    float fittingScale(float extent) const;

protected:
    void lateUpdate() override;
};

}  // namespace zc::scenes
