// Playing a clip faster or slower: a resampled copy, by linear interpolation, that sounds
// `pitch` times higher and lasts 1/pitch as long. Good enough for the small pitch
// variations the game asks for; these are short effects, not music.
#pragma once

#include <cstdint>
#include <vector>

namespace zc::sdl {

// A copy of `pcm` played at `pitch` (2 = an octave up, half as long). A pitch that is not a
// positive number answers an unchanged copy.
std::vector<std::int16_t> pitchShifted(const std::vector<std::int16_t>& pcm, double pitch);

}  // namespace zc::sdl
