// A one-line text field. A click focuses it; typed text goes into it (up to characterLimit
// characters, 0 = no limit; digits only for IntegerNumber); Enter or a click elsewhere ends the
// edit and calls onEndEdit.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc::ui {

enum class ContentType { Standard, IntegerNumber };

class InputField : public Component {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    float fontSize = 30;
    Color textColor = Color::rgb(0x202020);
    Color placeholderColor = Color::rgb(0x8A8A8A);

    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    bool focused() const { return focused_; }
    void focus();
    void endEdit();
    // Applies typed text as the keyboard would: limit and content type enforced.
    void type(const std::string& utf8);
    void backspace();

private:
    bool focused_ = false;
};

}  // namespace zc::ui
