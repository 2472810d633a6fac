// The pieces the scene "menu" is built from, shared by MenuScene.cpp (the header, the mode list
// and the stake panel) and MenuPanels.cpp (the shop and every dialog). Scene content only:
// looks and places; every button calls one MenuManager handler.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace zc {
class FacebookLogin;
class GameObject;
class MenuManager;
class LeaderBoardManager;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace zc

namespace zc::scenes::menu {

inline constexpr Vec2 kTopLeft{0, 0};
inline constexpr Vec2 kTop{0.5f, 0};
inline constexpr Vec2 kMiddle{0.5f, 0.5f};
inline constexpr Color kDim = Color::rgba(0x000000B0);
inline constexpr Color kPill = Color::rgb(0x123A2D);
inline constexpr Color kGold = Color::rgb(0xFFD839);

// A button that calls one handler of the menu.
ui::Button* menuButton(GameObject* parent, MenuManager* menu, const std::string& name,
                       const std::string& label, Vec2 anchor, Vec2 center, Vec2 size, Color color,
                       void (MenuManager::*handler)());

// A dialog: a dimmed full-screen backdrop that takes every click, with a solid box in the middle.
struct Dialog {
    GameObject* root;
    GameObject* box;
};
Dialog makeDialog(GameObject* parent, const std::string& name, Vec2 size, Vec2 center = {360, 640});
ui::Text* dialogTitle(GameObject* box, const std::string& text, float y, float width, float fontSize = 40);
ui::Text* dialogNote(GameObject* box, const std::string& name, const std::string& text, float y, float width,
                     float fontSize = 28);

// ---- builders, in drawing order ----

// The coin shop over the middle of the screen, with its eight buttons (MenuPanels.cpp).
void buildShop(GameObject* canvas, MenuManager* menu);
// Rewards, videos and invites (MenuPanels.cpp).
void buildRewardDialogs(GameObject* canvas, MenuManager* menu);
// Room code, no coins, settings (with the sign-in button), rate us, leaderboards, quit and the
// forced update (MenuDialogs.cpp).
void buildMenuDialogs(GameObject* canvas, MenuManager* menu, LeaderBoardManager* leaderBoard,
                      FacebookLogin* identity);
// The strip at the bottom that banner adverts take, under the dialogs (MenuProfile.cpp).
void buildBannerStrip(GameObject* canvas, FacebookLogin* identity);
// The profile editor, the first-run sign-in panel and the sign-in loader (MenuProfile.cpp).
void buildProfilePanels(GameObject* canvas, FacebookLogin* identity);
// The level-up popup over everything (MenuPanels.cpp).
void buildLevelUp(GameObject* canvas, MenuManager* menu);

}  // namespace zc::scenes::menu
