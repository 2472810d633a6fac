// Drawing primitives over an SDL_Renderer that SDL2 lacks: anti-aliased rounded rectangles,
// nine-sliced sprites, radial (clock-hand) fills, and a stack of clip rectangles.
//
// Everything is in screen pixels. Rectangle edges are snapped to whole pixels so adjacent
// pieces of one shape never leave seams.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Math.h"

namespace zc::sdl {

class SpriteLibrary;
struct Sprite;

// A colour multiplier handed down the UI tree: a pressed button darkens what is on it, a
// disabled one dims it.
struct Tint {
    float rgb = 1, alpha = 1;
    Color apply(Color c) const;
    Tint operator*(Tint o) const { return {rgb * o.rgb, alpha * o.alpha}; }
};

class Painter {
public:
    Painter(SDL_Renderer* renderer, SpriteLibrary& sprites) : renderer_(renderer), sprites_(sprites) {}

    SDL_Renderer* renderer() const { return renderer_; }
    SpriteLibrary& sprites() const { return sprites_; }

    void fillRect(const SDL_FRect& rect, Color color);
    void fillRoundedRect(const SDL_FRect& rect, float radius, Color color);
    void drawSprite(const Sprite& sprite, const SDL_FRect& dst, Color color, double degreesClockwise = 0,
                    SDL_RendererFlip flip = SDL_FLIP_NONE);
    // Keeps `border` screen pixels of each edge at their size and stretches the middle.
    void drawSliced(const Sprite& sprite, const SDL_FRect& dst, float border, Color color);
    // The part of the picture (or of a solid rectangle when sprite is null) swept by a hand
    // going clockwise from twelve o'clock through `amount` of a full turn.
    void drawRadial(const Sprite* sprite, const SDL_FRect& dst, float amount, Color color);

    // Clipping: each push narrows the previous clip; nothing is drawn while it is empty.
    void resetClip(const SDL_Rect& base);
    void pushClip(const SDL_FRect& rect);
    void popClip();
    bool clippedAway() const;
    void clearClip();

private:
    void applyClip();

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    std::vector<SDL_Rect> clips_;
};

// Whole-pixel rectangle covering the same span as a float one.
SDL_Rect snapped(const SDL_FRect& r);

}  // namespace zc::sdl
