// A 2D box for pointer hit tests in world space, centred on the object plus offset, turned and
// scaled with it. World::hitTest answers the top-most one under a point: the highest
// sortingOrder of the object's SpriteRenderer (0 without one), and among equals the one
// drawn last in hierarchy order.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc {

class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    Vec2 size{1, 1};
    Vec2 offset;

    bool containsWorldPoint(Vec2 point) const;
};

}  // namespace zc
