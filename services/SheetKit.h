// The few widgets the services' own sheets are drawn with (the social network's sign-in sheet
// and recipient picker, the desktop share sheet): a canvas over everything the scene has, a
// dimmed backdrop that takes every click, a box, titles, plain-text lines, buttons and fields,
// in the colours of the game's menu. The scenes' own kit is out of reach of the services, and
// a platform's dialogs look alike anyway.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace zc {
class GameObject;
class World;
namespace ui {
class Button;
class InputField;
class Text;
}  // namespace ui
}  // namespace zc

namespace zc::sheets {

namespace colors {
inline constexpr Color kDim = Color::rgba(0x000000B0);
inline constexpr Color kBox = Color::rgb(0x0E2A21);
inline constexpr Color kTitle = Color::rgb(0xFFD839);
inline constexpr Color kText = Color::rgb(0xFFFFFF);
inline constexpr Color kMuted = Color::rgb(0xC9D6CF);
inline constexpr Color kError = Color::rgb(0xFF7A6B);
inline constexpr Color kRow = Color::rgb(0x123A2D);
inline constexpr Color kField = Color::rgb(0xF4F1E8);
inline constexpr Color kGo = Color::rgb(0x2E9B5F);     // the sheet's main action
inline constexpr Color kOther = Color::rgb(0x2F6FB5);  // a second way on
inline constexpr Color kLeave = Color::rgb(0xD9822B);  // cancel, close
}  // namespace colors

// Above every canvas a scene builds (they keep the default order), so a sheet covers the menu,
// its dialogs and the table alike.
inline constexpr int kSheetSortingOrder = 1000;

// Where a fixed-size widget sits: its centre, measured from the top middle of its parent.
struct Place {
    float x;
    float y;
    float w;
    float h;
};

// A root canvas named `name` over the current scene, dimmed, with a box of `size` in the middle
// of the design area. The canvas is the object to destroy; the box is where widgets go.
struct Sheet {
    GameObject* root = nullptr;
    GameObject* box = nullptr;
};
Sheet openSheet(World& world, const std::string& name, Vec2 size);

GameObject* makeRect(GameObject* parent, const std::string& name, Place place);
ui::Text* makeTitle(GameObject* box, const std::string& text, Place place);
// A text that is never read as mark-up: for anything a person typed or the network sent.
ui::Text* makePlainText(GameObject* parent, const std::string& name, const std::string& text, Place place,
                        float fontSize, Color color = colors::kMuted);
ui::Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Place place,
                       Color color, std::function<void()> onClick);
ui::InputField* makeField(GameObject* parent, const std::string& name, const std::string& placeholder,
                          Place place);
// The text on a button made by makeButton.
ui::Text* labelOf(ui::Button* button);

// Text from outside (a friend's name, a refusal) made safe to show on one screen: broken UTF-8
// and control characters become a space each, runs of spaces one, and anything past
// maxCharacters is cut and ends in an ellipsis.
std::string displayable(std::string_view text, std::size_t maxCharacters);

}  // namespace zc::sheets
