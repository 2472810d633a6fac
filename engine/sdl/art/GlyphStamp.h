// Lettering for the procedural art: text rasterised by SDL2_ttf into a coverage mask, then
// stamped onto a PixelCanvas centred on its ink (not on the font's line box, so a "7" sits
// in the middle of a card however tall the font's ascenders are), optionally turned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/art/PixelCanvas.h"

namespace zc::sdl::art {

struct GlyphMask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    // The box of pixels with any ink; empty (x1 <= x0) for blank text.
    int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
    float inkWidth() const { return float(inkX1 - inkX0); }
    float inkHeight() const { return float(inkY1 - inkY0); }
};

// `outline` > 0 renders the glyphs grown by that many pixels (for a contrasting rim).
GlyphMask renderMask(FontLibrary& fonts, const std::string& utf8, int pixelSize, bool bold, int outline = 0);

// Draws the mask's ink centred on (cx, cy), turned by `degrees` clockwise.
void stamp(PixelCanvas& canvas, const GlyphMask& mask, float cx, float cy, Rgba color, float degrees = 0);

struct Lettering {
    int pixelSize = 32;
    bool bold = true;
    Rgba fill = hex(0xFFFFFF);
    int outline = 0;  // pixels of rim in outlineColor
    Rgba outlineColor = hex(0x000000);
    float shadowDx = 0, shadowDy = 0;  // a shadow of the outlined shape, when not both zero
    Rgba shadowColor = hex(0x000000, 0.35f);
    float degrees = 0;
};

// Text with its rim and shadow, ink-centred on (cx, cy).
void letter(PixelCanvas& canvas, FontLibrary& fonts, const std::string& utf8, float cx, float cy,
            const Lettering& style);

// The largest pixel size (up to `maxSize`) at which the text's ink fits in maxWidth x maxHeight.
int fitSize(FontLibrary& fonts, const std::string& utf8, bool bold, float maxWidth, float maxHeight,
            int maxSize);

}  // namespace zc::sdl::art
