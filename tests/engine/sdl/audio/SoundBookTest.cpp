// The engine's sound book on recipes of its own: which recipe an id reaches, and that a
// program adding its sounds again replaces rather than doubles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sdl/audio/SoundSynth.h"
#include "engine/sdl/audio/SynthParts.h"

namespace zc::sdl {
namespace {

// A burst of noise: the same recipe under two ids must still sound different.
void burst(synth::Clip& clip) {
    clip.add(synth::Noise{.length = 0.05, .cutoff = 2000});
}

void tone(synth::Clip& clip) {
    clip.add(synth::Tone{.length = 0.05, .freq = 440});
}

TEST(SoundBookTest, AnIdReachesItsOwnRecipeAndNothingElseSounds) {
    SoundBook book;
    EXPECT_TRUE(book.ids().empty());
    EXPECT_TRUE(book.synthesize("click", 44100).empty()) << "an empty book is silent";

    book.add({"a", 0.05, -6, burst});
    book.add({"b", 0.05, -6, burst});
    book.add({"silent", 0.05, -6, nullptr});
    EXPECT_EQ(book.ids(), (std::vector<std::string>{"a", "b", "silent"}));

    const std::vector<std::int16_t> a = book.synthesize("a", 8000);
    EXPECT_EQ(a.size(), 400u) << "the recipe's length at the asked rate";
    EXPECT_EQ(a, book.synthesize("a", 8000)) << "the same id gives the same samples";
    EXPECT_NE(a, book.synthesize("b", 8000)) << "each id seeds its own noise";
    for (const std::string id : {"silent", "c", "", "A"})
        EXPECT_TRUE(book.synthesize(id, 8000).empty()) << id;
    for (int rate : {7999, 192001, 0, -8000}) EXPECT_TRUE(book.synthesize("a", rate).empty()) << rate;
}

TEST(SoundBookTest, AddingAnIdAgainReplacesItsRecipeInPlace) {
    SoundBook book;
    book.add({"a", 0.05, -6, burst});
    book.add({"b", 0.05, -6, burst});
    const std::vector<std::int16_t> before = book.synthesize("a", 8000);
    book.add({"a", 0.1, -6, tone});
    EXPECT_EQ(book.ids(), (std::vector<std::string>{"a", "b"}));
    const std::vector<std::int16_t> after = book.synthesize("a", 8000);
    EXPECT_EQ(after.size(), 800u);
    EXPECT_NE(std::vector<std::int16_t>(after.begin(), after.begin() + 400), before);
}

}  // namespace
}  // namespace zc::sdl
