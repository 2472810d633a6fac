// Small builders for the UI that scenes are made of: canvases, panels, texts, buttons and
// fields with the game's look. Scene content only; no game logic lives here.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace zc {
class GameObject;
class World;
namespace ui {
class Button;
class Image;
class InputField;
class Text;
}  // namespace ui
}  // namespace zc

namespace zc::scenes {

namespace palette {
inline constexpr Color kTitle = Color::rgb(0xFFD839);
inline constexpr Color kText = Color::rgb(0xFFFFFF);
inline constexpr Color kMutedText = Color::rgb(0xC9D6CF);
inline constexpr Color kPanel = Color::rgba(0x0E2A21E6);
inline constexpr Color kButton = Color::rgb(0x2E9B5F);
inline constexpr Color kButtonAlt = Color::rgb(0x2F6FB5);
inline constexpr Color kButtonWarm = Color::rgb(0xD9822B);
inline constexpr Color kError = Color::rgb(0xFF7A6B);
}  // namespace palette

// The scene's main camera, tagged so World::mainCamera finds it.
GameObject* makeMainCamera(World& world);
// A root canvas over the design area.
GameObject* makeCanvas(World& world, const std::string& name, int sortingOrder = 0);
// A fixed-size rectangle centred `center` canvas pixels from the parent's anchor point.
GameObject* makeRect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 center, Vec2 size);
// A rectangle filling its parent.
GameObject* makeFill(GameObject* parent, const std::string& name, float margin = 0);

ui::Image* addImage(GameObject* object, const std::string& sprite, Color color = {}, float cornerRadius = 0);
ui::Text* makeText(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
                   Vec2 center, Vec2 size, float fontSize, Color color = palette::kText, bool bold = false);
ui::Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor,
                       Vec2 center, Vec2 size, Color color, std::function<void()> onClick);
ui::InputField* makeInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                               Vec2 anchor, Vec2 center, Vec2 size);

// A sprite in the world (not on a canvas): the table's felt, the deck, card spots.
GameObject* makeSprite(World& world, const std::string& name, const std::string& spriteName, Vec3 position,
                       Vec2 size, Color color = {}, int sortingOrder = 0, GameObject* parent = nullptr);

// Switches the object off and hands it back, for panels built hidden.
GameObject* hidden(GameObject* object);
// The text on a button made by makeButton.
ui::Text* labelOf(ui::Button* button);

}  // namespace zc::scenes
