// Behaviour of the small widgets that does not depend on the pointer routing.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"

namespace zc::ui {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Copy: a listener may add or remove listeners, or destroy the button.
    auto listeners = onClick_;
    for (auto& fn : listeners) fn();
}

void InputField::focus() {
    if (interactable && isActiveAndEnabled()) focused_ = true;
}

void InputField::endEdit() {
    if (!focused_) return;
    focused_ = false;
    if (onEndEdit) onEndEdit(text);
}

void InputField::submit() {
    if (!focused_) return;
    endEdit();
    // The edit's end may have hidden the field (a form closing itself): it then submits nothing.
    if (onSubmit && isActiveAndEnabled()) onSubmit(text);
}

namespace {
// Counts code points, so a limit of 20 characters allows 20 accented letters too.
std::size_t codePoints(const std::string& s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The length of the well-formed UTF-8 sequence at s[i], or 0. A field's text is sent to other
// players and drawn by the font code, so broken bytes never enter it.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        len = 4;
    else
        return 0;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    if (i + len > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return len;
}
}  // namespace

std::string InputField::shownText() const {
    if (contentType != ContentType::Password) return text;
    std::string dots;
    for (std::size_t n = codePoints(text); n > 0; --n) dots += "\u2022";
    return dots;
}

void InputField::type(const std::string& utf8) {
    if (!interactable) return;
    std::string changed = text;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = sequenceLength(utf8, i);
        if (len == 0) {
            ++i;  // skip one broken byte and try again from the next
            continue;
        }
        const std::string ch = utf8.substr(i, len);
        i += len;
        if (lead < 0x20 || lead == 0x7F) continue;  // control characters never enter a field
        if (contentType == ContentType::IntegerNumber && !(len == 1 && lead >= '0' && lead <= '9')) continue;
        if (characterLimit > 0 && codePoints(changed) >= std::size_t(characterLimit)) break;
        changed += ch;
    }
    if (changed != text) {
        text = changed;
        if (onValueChanged) onValueChanged(text);
    }
}

void InputField::backspace() {
    if (!interactable || text.empty()) return;
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
    if (onValueChanged) onValueChanged(text);
}

void Dropdown::setValue(int value) {
    if (value < 0 || value >= int(options.size()) || value == value_) return;
    value_ = value;
    if (onValueChanged) onValueChanged(value_);
}

Rect Dropdown::optionRect(int index) const {
    const Rect r = canvasRectOf(gameObject());
    return {r.x, r.y + r.h * float(index + 1), r.w, r.h};
}

float ScrollView::maxOffset() const {
    if (!content) return 0;
    const Rect view = canvasRectOf(gameObject());
    const Rect c = canvasRectOf(*content);
    return std::max(0.0f, c.h - view.h);
}

void ScrollView::scrollBy(float pixels) {
    offset_ = std::clamp(offset_ + pixels, 0.0f, maxOffset());
    apply();
}

void ScrollView::apply() {
    if (!content) return;
    auto* rect = content->getComponent<UiRect>();
    if (!rect) return;
    if (!baseKnown_) {
        baseY_ = rect->anchoredPosition.y;
        baseKnown_ = true;
    }
    rect->anchoredPosition.y = baseY_ - offset_;
}

}  // namespace zc::ui
