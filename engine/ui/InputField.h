// A one-line text field. A click focuses it; typed text goes into it (up to characterLimit
// characters, 0 = no limit; ASCII digits only for IntegerNumber; control characters and broken
// UTF-8 never; a Password field is drawn as one dot a character); Enter or a click elsewhere
// ends the edit and calls onEndEdit. Enter also calls onSubmit after it, so a form can send on
// Enter without sending on every click elsewhere. A field that is disabled or hidden while
// focused just loses the focus, without either call.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc::ui {

enum class ContentType { Standard, IntegerNumber, Password };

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
    std::function<void(const std::string&)> onSubmit;

    // What the field shows of its text: the text itself, or a dot for each character of a
    // password, so neither a screenshot nor someone looking over a shoulder reads it.
    std::string shownText() const;

    bool focused() const { return focused_; }
    void focus();
    void endEdit();
    // Enter: ends the edit, then submits the text. Nothing unless focused.
    void submit();
    // Applies typed text as the keyboard would: limit and content type enforced.
    void type(const std::string& utf8);
    void backspace();

protected:
    void onDisable() override { focused_ = false; }

private:
    bool focused_ = false;
};

}  // namespace zc::ui
