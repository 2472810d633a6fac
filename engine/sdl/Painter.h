// Drawing primitives over an SDL_Renderer that SDL2 lacks: anti-aliased rounded rectangles,
// nine-sliced sprites, radial (clock-hand) fills, and a stack of clip rectangles.
//
// Everything is in screen pixels. Rectangle edges are snapped to whole pixels so adjacent
// pieces of one shape never leave seams.
//
// On the software renderer it draws stretched and turned sprites from copies made at their
// drawn size (SizedCopies), only where the renderer would scale the whole sprite (not one cut
// by a clip), so the picture is the same to the pixel.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SizedCopies.h"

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
    Painter(SDL_Renderer* renderer, SpriteLibrary& sprites);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SpriteLibrary& sprites() const { return sprites_; }

    // Starts a frame on the current target: no clip, the target's size learnt anew.
    void beginFrame();
    // An opaque fill of `area` that goes under whatever is drawn next, and is left out when
    // that is an opaque sprite or colour covering the whole area: a full-screen background
    // then costs one layer, not two.
    void fillUnder(const SDL_Rect& area, Color color);
    // Draws the fill left pending, if any. Every drawing call here does it first; code that
    // draws on the renderer itself (text) calls it before it does.
    void settle() { settle(nullptr); }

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
    using CopyKey = SizedCopyKey;
    using Copy = SizedCopy;

    void applyClip();
    // Draws the pending fill unless `cover`, an opaque rectangle about to be drawn whole
    // (as float and as the whole pixels the software renderer draws), hides all of it.
    void settle(const SDL_FRect* cover);
    // True where a copy draws exactly what scaling the sprite there would: the software
    // renderer cuts the picture before scaling a sprite the clip cuts, unless the sprite
    // also leaves the target, when it scales it whole first.
    bool copyDrawsTheSame(const SDL_Rect& drawn) const;
    // The copy of a key, or null (not asked for before, not on the software renderer, or not
    // makeable): then the caller scales as before.
    const Copy* copyOf(const Sprite& sprite, const CopyKey& key);
    SDL_Texture* scaledCopy(const Sprite& sprite, const CopyKey& key);
    // A copy drawn 1:1 at `to`: an opaque middle without blending (when the colour is opaque),
    // the rest blended.
    void drawCopy(const Sprite& sprite, const CopyKey& key, const Copy& copy, const SDL_Rect& to, Color c);

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    std::vector<SDL_Rect> clips_;
    bool software_ = false;
    SDL_Rect target_{0, 0, 0, 0};
    std::optional<SDL_Rect> pendingArea_;
    Color pendingColor_;
    SizedCopies copies_;
};

// Whole-pixel rectangle covering the same span as a float one.
SDL_Rect snapped(const SDL_FRect& r);

}  // namespace zc::sdl
