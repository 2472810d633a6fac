// The blank every playing card is painted on: a 2:3 rounded rectangle with a paper face and
// a thin darker rim, so a white card still reads against a white panel.
#pragma once

#include "engine/sdl/art/PixelCanvas.h"

namespace zc::sdl::art {

inline constexpr int kCardWidth = 256;
inline constexpr int kCardHeight = 384;
inline constexpr float kCardRadius = 22;

// Distance to the card's outline.
inline float cardSdf(float x, float y, float inset = 0) {
    return sdf::roundedBox(x, y, kCardWidth / 2.0f, kCardHeight / 2.0f, kCardWidth / 2.0f - 1 - inset,
                           kCardHeight / 2.0f - 1 - inset, kCardRadius - inset * 0.6f);
}

// A new canvas holding the blank card, with a gentle top-to-bottom shading of the paper.
PixelCanvas blankCard(Rgba paper, Rgba rim);

}  // namespace zc::sdl::art
