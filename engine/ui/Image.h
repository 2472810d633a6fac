// A UI picture: a named sprite (see SpriteRenderer.h for names) or, with no sprite, a solid
// rounded rectangle, tinted by color. fillAmount cuts the picture for progress rings and
// bars. raycastTarget images take the pointer, so a panel stops clicks reaching what is
// behind it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Cloneable<Image> {
public:
    std::string sprite;
    Color color;
    float cornerRadius = 0;  // canvas pixels, for solid rectangles
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1; radial fills start at the top and go clockwise
    bool preserveAspect = false;
    bool raycastTarget = true;
};

}  // namespace zc::ui
