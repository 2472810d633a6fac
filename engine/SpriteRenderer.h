// Draws a sprite in world space: a named procedural image of the given world size, centred
// on the object, turned and scaled with it, tinted by color.
//
// Sprite names are resolved by the renderer's art: those the game registered (the game's list
// is in content/art/GameArt.h) and "image/<n>" for a downloaded picture. Higher sortingOrder
// draws on top; equal
// orders draw in hierarchy order.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zc {

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::string sprite;
    Vec2 size{1, 1};
    Color color;
    int sortingOrder = 0;
};

}  // namespace zc
