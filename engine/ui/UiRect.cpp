#include "engine/ui/UiRect.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace zc::ui {

Rect canvasRectOf(const GameObject& object) {
    if (object.getComponent<Canvas>() || !object.parent()) {
        const Screen& s = object.world().screen();
        return {0, 0, s.designWidth, s.designHeight};
    }
    if (auto* rect = object.getComponent<UiRect>()) return rect->canvasRect();
    return canvasRectOf(*object.parent());
}

Vec2 canvasScaleOf(const GameObject& object) {
    Vec2 scale{1, 1};
    for (const GameObject* o = &object; o && !o->getComponent<Canvas>(); o = o->parent()) {
        scale.x *= o->transform().localScale.x;
        scale.y *= o->transform().localScale.y;
    }
    return scale;
}

Rect UiRect::canvasRect() const {
    const GameObject* parentObject = gameObject().parent();
    const Rect p = parentObject ? canvasRectOf(*parentObject) : canvasRectOf(gameObject());
    const float ax0 = p.x + p.w * anchorMin.x, ay0 = p.y + p.h * anchorMin.y;
    const float ax1 = p.x + p.w * anchorMax.x, ay1 = p.y + p.h * anchorMax.y;
    // Offsets and sizes are in the parent's (possibly scaled) pixels, so a pop-up that scales
    // a panel scales everything inside it.
    const Vec2 inherited = parentObject ? canvasScaleOf(*parentObject) : Vec2{1, 1};
    const float w = (ax1 - ax0) + sizeDelta.x * inherited.x, h = (ay1 - ay0) + sizeDelta.y * inherited.y;
    // The pivot sits on the anchored point: for stretched anchors that is the point of the
    // anchored span at the pivot fraction.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * inherited.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * inherited.y;
    const Vec2 scale = transform().localScale;
    const float sw = w * scale.x, sh = h * scale.y;
    return {px - sw * pivot.x, py - sh * pivot.y, sw, sh};
}

}  // namespace zc::ui
