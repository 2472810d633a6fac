// Draws a sprite in world space: a named procedural image of the given world size, centred
// on the object, turned and scaled with it, tinted by color.
//
// Sprite names are resolved by the renderer's art ("card/red/7", "card/back", "trick/hearts/14",
// "avatar/3", "image/<n>" for a downloaded picture; the full list is in
// engine/sdl/art/ProceduralArt.h). Higher sortingOrder draws on top; equal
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
