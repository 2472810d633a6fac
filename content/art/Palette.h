// The colours of the procedural art, shared so cards, the logo and the wild ovals agree.
#pragma once

#include <string_view>

#include "engine/sdl/art/PixelCanvas.h"

namespace zc::content::palette {

using namespace sdl::art;

inline constexpr Rgba kRed = hex(0xE2363C);
inline constexpr Rgba kYellow = hex(0xF6BF26);
inline constexpr Rgba kGreen = hex(0x2EA356);
inline constexpr Rgba kBlue = hex(0x1F73D8);
inline constexpr Rgba kBlack = hex(0x23232B);
inline constexpr Rgba kInk = hex(0x121216);    // outlines and shadows
inline constexpr Rgba kPaper = hex(0xFCFBF7);  // card borders
inline constexpr Rgba kGold = hex(0xF2B632);
inline constexpr Rgba kSuitRed = hex(0xD0282E);
inline constexpr Rgba kSuitBlack = hex(0x1B1B20);

// The four colours in the order the wild ovals show them, clockwise from the top-left.
inline constexpr Rgba kFourColours[4] = {kRed, kBlue, kGreen, kYellow};

}  // namespace zc::content::palette
