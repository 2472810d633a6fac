/*
 * Keeps a list of recipes keyed by id and renders one on request: the id picks the recipe and
 * seeds the clip's noise, compose mixes into the clip, and finish turns the mix into PCM.
 */
#include "engine/sdl/audio/SoundSynth.h"

#include <algorithm>

#include "engine/sdl/audio/SynthParts.h"

namespace zc::sdl {
namespace {

// FNV-1a of the id: every sound gets its own, stable noise.
std::uint64_t seedOf(std::string_view id) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char ch : id) {
        // Where char is signed, a byte above 127 would sign-extend and flip the upper bits too, so
        // the seed would differ between platforms.
        h ^= std::uint8_t(ch);
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

void SoundBook::add(SoundRecipe recipe) {
    const auto same = std::find_if(recipes_.begin(), recipes_.end(),
                                   [&](const SoundRecipe& r) { return r.id == recipe.id; });
    // Replacing in place keeps the id's position in ids().
    if (same != recipes_.end())
        *same = std::move(recipe);
    else
        recipes_.push_back(std::move(recipe));
}

std::vector<std::int16_t> SoundBook::synthesize(std::string_view id, int sampleRate) const {
    if (sampleRate < 8000 || sampleRate > 192000) return {};
    const auto found =
        std::find_if(recipes_.begin(), recipes_.end(), [&](const SoundRecipe& r) { return r.id == id; });
    // Calling an empty std::function would throw, so a recipe without compose yields no samples,
    // though ids() still lists it.
    if (found == recipes_.end() || !found->compose) return {};
    synth::Clip clip(sampleRate, found->seconds, seedOf(id));
    found->compose(clip);
    return clip.finish(found->peakDb);
}

std::vector<std::string> SoundBook::ids() const {
    std::vector<std::string> all;
    for (const SoundRecipe& r : recipes_) all.push_back(r.id);
    return all;
}

}  // namespace zc::sdl
