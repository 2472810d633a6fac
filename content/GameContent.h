// The game's pictures and sounds for the engine's backend. Every program that draws or plays
// them makes this set at start and hands it to the backend (VideoOptions::assets).
#pragma once

#include "engine/sdl/Assets.h"

namespace zc::content {

// A new set holding registerGameArt's sprites and registerGameSounds' effects.
sdl::SharedAssets gameAssets();

}  // namespace zc::content
