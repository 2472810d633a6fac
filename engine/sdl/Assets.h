// What a program hands the backend to draw and play: its sprite catalogue and its sounds. The
// engine brings none of its own, so without them nothing is painted and every clip is silent.
#pragma once

#include <memory>

#include "engine/sdl/art/SpriteCatalogue.h"
#include "engine/sdl/audio/SoundSynth.h"

namespace zc::sdl {

struct Assets {
    art::SpriteCatalogue sprites;
    SoundBook sounds;
};

// Filled once at start and never changed: every World, window and thread reads the same.
using SharedAssets = std::shared_ptr<const Assets>;

}  // namespace zc::sdl
