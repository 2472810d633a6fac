// One painted sprite, before it becomes a texture.
#pragma once

#include "engine/sdl/art/PixelCanvas.h"

namespace zc::sdl::art {

struct Artwork {
    PixelCanvas pixels;
    // Nine-slice drawing when stretched: this many texture pixels at every edge keep their
    // size, and only the middle stretches. 0 stretches the whole picture.
    int sliceBorder = 0;
    // Canvas pixels that one texture pixel of a kept edge stands for.
    float sliceScale = 1;
};

}  // namespace zc::sdl::art
