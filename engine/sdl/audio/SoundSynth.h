// Sound effects synthesised from code at start-up, so the game ships no audio files. The
// engine holds no sounds of its own: a program adds a recipe per id (a card snap, a chime, a
// little phrase) to a sound book; the same id and sample rate always give the same samples.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zc::sdl {

namespace synth {
class Clip;
}  // namespace synth

struct SoundRecipe {
    std::string id;
    double seconds = 0;
    double peakDb = 0;  // how loud the clip's loudest moment is: UI sounds sit lower than fanfares
    std::function<void(synth::Clip&)> compose;
};

class SoundBook {
public:
    // Adds a recipe, or replaces the one of that id (so adding twice is harmless).
    void add(SoundRecipe recipe);

    // Mono 16-bit PCM of the effect at the given rate; empty for an unknown id or a rate
    // outside 8000..192000 Hz.
    std::vector<std::int16_t> synthesize(std::string_view id, int sampleRate) const;

    // Every id synthesize() knows, in the order they were added.
    std::vector<std::string> ids() const;

private:
    std::vector<SoundRecipe> recipes_;
};

}  // namespace zc::sdl
