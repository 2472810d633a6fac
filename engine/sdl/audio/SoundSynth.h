// The game's sound effects, synthesised from code at start-up so the game ships no audio
// files. Each id names one short effect (a card snap, a chime, a little phrase); the same id
// and sample rate always give the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zc::sdl {

// Mono 16-bit PCM of the effect at the given rate; empty for an unknown id or a rate
// outside 8000..192000 Hz.
std::vector<std::int16_t> synthesize(std::string_view id, int sampleRate);

// Every id synthesize() knows, in a fixed order.
std::vector<std::string> soundIds();

}  // namespace zc::sdl
