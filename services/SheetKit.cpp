/*
 * Builds dialogs in code out of game objects and cleans outside text for them. openSheet comes
 * first and hands back a box; the make functions then hang widgets on that box or on another
 * parent, each placed through makeRect so that one coordinate rule holds for them. No state is
 * kept here between calls: the objects live in the World and callers hold the returned pointers.
 * displayable stands apart and only turns bytes into a string fit for a label.
 */
#include "services/SheetKit.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace zc::sheets {

namespace {

// The anchor makeRect gives its widgets: half way across the parent, at its top edge, with y
// growing downwards.
constexpr Vec2 kTop{0.5f, 0};

ui::Image* addImage(GameObject* object, const std::string& sprite, Color color, float cornerRadius = 0) {
    auto* image = object->addComponent<ui::Image>();
    image->sprite = sprite;
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

// The length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so these end
    // in 0, as does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF)
        len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        len = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        len = 4;
    else
        return 0;
    // Four leads narrow the range of the second byte: E0 and F0 would otherwise admit overlong
    // forms, ED the surrogates, and F4 values above U+10FFFF. ED A0 80, for example, is refused
    // because A0 is above 9F.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    // The length test has to stay first, as it keeps byte(i + 1) inside the text when a sequence
    // is cut off at the end.
    if (i + len > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return len;
}

}  // namespace

Sheet openSheet(World& world, const std::string& name, Vec2 size) {
    GameObject* root = world.createObject(name);
    root->addComponent<ui::Canvas>()->sortingOrder = kSheetSortingOrder;
    // The backdrop fills the canvas and takes every click, so the scene under a sheet is as
    // out of reach as under a platform's own dialog.
    GameObject* backdrop = world.createObject("Backdrop", root);
    backdrop->addComponent<ui::UiRect>()->fill();
    addImage(backdrop, "", colors::kDim);
    GameObject* box = world.createObject("Box", backdrop);
    box->addComponent<ui::UiRect>()->place({0.5f, 0.5f}, {0, 0}, size);
    addImage(box, "ui/panel", colors::kBox);
    return {root, box};
}

GameObject* makeRect(GameObject* parent, const std::string& name, Place place) {
    GameObject* o = parent->world().createObject(name, parent);
    o->addComponent<ui::UiRect>()->place(kTop, {place.x, place.y}, {place.w, place.h});
    return o;
}

ui::Text* makeTitle(GameObject* box, const std::string& text, Place place) {
    auto* title = makeRect(box, "Title", place)->addComponent<ui::Text>();
    title->text = text;
    title->richText = false;
    // The font follows the height of the place: a title 80 high gets size 50.
    title->fontSize = place.h / 1.6f;
    title->color = colors::kTitle;
    title->bold = true;
    title->shadow = true;
    return title;
}

ui::Text* makePlainText(GameObject* parent, const std::string& name, const std::string& text, Place place,
                        float fontSize, Color color) {
    auto* t = makeRect(parent, name, place)->addComponent<ui::Text>();
    t->text = text;
    t->richText = false;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

ui::Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Place place,
                       Color color, std::function<void()> onClick) {
    GameObject* o = makeRect(parent, name, place);
    addImage(o, "ui/button", color);
    auto* button = o->addComponent<ui::Button>();
    // An empty onClick is not registered, so a caller may pass nullptr and add its listener later.
    if (onClick) button->addListener(std::move(onClick));
    // labelOf finds this object by the name "Label", so the two must change together.
    GameObject* labelObject = parent->world().createObject("Label", o);
    labelObject->addComponent<ui::UiRect>()->fill(8);
    auto* text = labelObject->addComponent<ui::Text>();
    text->text = label;
    text->richText = false;
    text->fontSize = place.h * 0.42f;
    text->bold = true;
    text->shadow = true;
    return button;
}

ui::InputField* makeField(GameObject* parent, const std::string& name, const std::string& placeholder,
                          Place place) {
    GameObject* o = makeRect(parent, name, place);
    addImage(o, "", colors::kField, 14);
    auto* field = o->addComponent<ui::InputField>();
    field->placeholder = placeholder;
    field->fontSize = place.h * 0.45f;
    return field;
}

ui::Text* labelOf(ui::Button* button) {
    // Null when the button has no such child, as with one not built by makeButton.
    GameObject* label = button->gameObject().find("Label");
    return label ? label->getComponent<ui::Text>() : nullptr;
}

std::string displayable(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t len = sequenceLength(text, i);
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const bool blank = len == 0 || lead < 0x20 || lead == 0x7F || lead == ' ';
        // A broken sequence advances by a single byte, so reading picks up again at the next good
        // one: in E2 82 41 the first two bytes count as blanks and the A is kept.
        i += len == 0 ? 1 : len;
        if (blank) {
            // Nothing is added while out is empty or already ends in a space, which drops leading
            // blanks and folds runs.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        // Tested only when a further visible character turns up, so with a limit of 3 "abcd" gives
        // "abc" and the ellipsis, while "abc" followed by blanks stays "abc".
        if (characters == maxCharacters) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            return out + "\u2026";
        }
        out.append(text.substr(i - len, len));
        ++characters;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace zc::sheets
