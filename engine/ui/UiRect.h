// The layout rectangle of a UI object, relative to its parent's rectangle.
//
// Canvas pixels, origin top-left, y down. The anchors are fractions of the parent rectangle
// (0,0 = its top-left, 1,1 = its bottom-right); with both anchors equal the object has a fixed
// size (sizeDelta) placed at anchoredPosition from the anchor point, with the pivot (a fraction
// of the object's own size) on that point. With anchors apart the object stretches and
// sizeDelta is added to the anchored span. The object's transform scale scales the rectangle
// about its pivot, with everything inside it (pop-up animations use it). An object under a
// Canvas without a UiRect fills its parent.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc::ui {

class UiRect : public Cloneable<UiRect> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // A fixed-size rectangle centred at `center` measured from the anchor point.
    void place(Vec2 anchor, Vec2 center, Vec2 size) {
        anchorMin = anchorMax = anchor;
        pivot = {0.5f, 0.5f};
        anchoredPosition = center;
        sizeDelta = size;
    }
    // Fills the parent, inset by the margin on every side.
    void fill(float margin = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {0, 0};
        sizeDelta = {-2 * margin, -2 * margin};
    }

    // Where the object is on the canvas, after every parent and scale.
    Rect canvasRect() const;
};

// The rectangle of any object under a canvas (the canvas itself: the design area).
Rect canvasRectOf(const GameObject& object);
// The scale an object is drawn at on its canvas: its own and every parent's below the canvas.
Vec2 canvasScaleOf(const GameObject& object);

}  // namespace zc::ui
