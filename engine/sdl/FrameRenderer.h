// One frame of a World into the current render target: the dark border, the design area in
// the camera's background colour, the world through the camera, then the UI canvases. Both
// passes are clipped to the design area.
#pragma once

#include <SDL.h>

#include "engine/sdl/Painter.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextRenderer.h"

namespace zc {
class Log;
class World;
}  // namespace zc

namespace zc::sdl {

class FontLibrary;

class FrameRenderer {
public:
    // The catalogue paints the sprites; it must outlive the renderer.
    FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts, Log& log,
                  const art::SpriteCatalogue& catalogue);

    void draw(World& world);
    SpriteLibrary& sprites() { return sprites_; }
    TextRenderer& text() { return text_; }

    static constexpr Color kBorder = Color::rgb(0x08090C);
    static constexpr Color kNoCamera = Color::rgb(0x101418);

private:
    SDL_Renderer* renderer_;
    SpriteLibrary sprites_;
    TextRenderer text_;
    Painter painter_;
};

}  // namespace zc::sdl
