// A vertical scroll area: its content object (a child, laid out from the top) moves up and
// down with a drag or the wheel, clipped to the scroll view's rectangle.
#pragma once

#include "engine/Component.h"

namespace zc {
class GameObject;
}

namespace zc::ui {

class ScrollView : public Component {
public:
    GameObject* content = nullptr;  // scene reference; its UiRect height is the scrolled length
    float wheelStep = 60;           // canvas pixels per wheel step

    float offset() const { return offset_; }  // 0 = top
    void scrollBy(float pixels);
    void scrollToTop() {
        offset_ = 0;
        apply();
    }
    float maxOffset() const;

private:
    void apply();
    float offset_ = 0;
    float baseY_ = 0;
    bool baseKnown_ = false;
};

}  // namespace zc::ui
