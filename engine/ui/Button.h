// A clickable UI object. A click is a pointer press and release both on the button while it
// is interactable; its listeners then run in the order they were added. A button that is not
// interactable still takes the pointer (nothing behind it is clicked) and is drawn dimmed.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace zc::ui {

class Button : public Component {
public:
    bool interactable = true;

    void addListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
    void removeAllListeners() { onClick_.clear(); }
    // Clicks as a pointer would: nothing unless interactable and active.
    void click();

    bool pressed() const { return pressed_; }

private:
    friend class EventSystem;
    std::vector<std::function<void()>> onClick_;
    bool pressed_ = false;
};

}  // namespace zc::ui
