// A drop-down list: a click opens the option list below it, a click on an option chooses it
// (onValueChanged runs when the value changes), a click anywhere else closes the list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc::ui {

class Dropdown : public Component {
public:
    std::vector<std::string> options;
    bool interactable = true;
    float fontSize = 30;
    std::function<void(int)> onValueChanged;

    int value() const { return value_; }
    // Out-of-range values are ignored.
    void setValue(int value);
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded && interactable; }
    // The rectangle of option i in the open list, in canvas pixels.
    Rect optionRect(int index) const;

private:
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace zc::ui
