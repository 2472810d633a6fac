// The game's effects as the programs hand them to the engine, for the tests that check every
// sound the game plays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/GameSounds.h"
#include "engine/sdl/audio/SoundSynth.h"

namespace zc::sdl {

inline const SoundBook& gameSounds() {
    static const SoundBook book = [] {
        SoundBook filled;
        content::registerGameSounds(filled);
        return filled;
    }();
    return book;
}

inline std::vector<std::int16_t> synthesize(std::string_view id, int sampleRate) {
    return gameSounds().synthesize(id, sampleRate);
}

inline std::vector<std::string> soundIds() {
    return gameSounds().ids();
}

}  // namespace zc::sdl
