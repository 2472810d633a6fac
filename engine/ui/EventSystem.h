// Routes the pointer to the UI once a frame, before any update runs.
//
// The top-most raycast target under the pointer (highest canvas sortingOrder, then last in
// hierarchy order, inside every enclosing scroll view) takes the press; the nearest Button,
// InputField, Dropdown or ScrollView on it or above it handles it. pointerOverUi() tells the
// game that the press belongs to the UI, so world objects under a panel are not touched.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace zc {
class GameObject;
class World;
}  // namespace zc

namespace zc::ui {

class Button;
class Dropdown;
class InputField;
class ScrollView;

class EventSystem {
public:
    explicit EventSystem(World& world) : world_(world) {}
    void dispatch();

    // True while the pointer press of this frame, or the current hold, started on the UI.
    bool pointerOverUi() const { return overUi_; }
    // The top-most raycast target under a canvas point, or null.
    GameObject* raycast(Vec2 canvasPoint) const;
    InputField* focusedField() const;

private:
    World& world_;
    bool overUi_ = false;
    std::uint64_t pressedObject_ = 0;  // object id of the handler that took the press
    std::uint64_t focusedObject_ = 0;
    std::uint64_t draggingScroll_ = 0;
    Vec2 lastCanvasPoint_;
    Vec2 pressCanvasPoint_;
};

void dispatchPointer(World& world);
EventSystem& eventSystem(World& world);

}  // namespace zc::ui
