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

namespace {
// Counts code points, so a limit of 20 characters allows 20 accented letters too.
std::size_t codePoints(const std::string& s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

void InputField::type(const std::string& utf8) {
    if (!interactable) return;
    std::string changed = text;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        if (i + len > utf8.size()) break;  // a cut-off sequence is not text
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
