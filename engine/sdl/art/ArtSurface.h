// Hands painted pixels to SDL.
#pragma once

#include <SDL.h>

#include "engine/sdl/art/PixelCanvas.h"

namespace zc::sdl::art {

// A new RGBA surface holding the canvas (the caller frees it), or null when SDL is out of memory.
SDL_Surface* toSurface(const PixelCanvas& canvas);

// The canvas scaled to width x height by averaging the source pixels each target pixel covers
// (premultiplied, so edges stay clean).
PixelCanvas downscaled(const PixelCanvas& source, int width, int height);

}  // namespace zc::sdl::art
