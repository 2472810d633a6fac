// The small soft white dot particles are drawn with.
#pragma once

#include "engine/sdl/art/Artwork.h"

namespace zc::sdl::art {

Artwork paintSoftDot();

}  // namespace zc::sdl::art
