#include "engine/sdl/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/engine/sdl/audio/GameSoundBook.h"

namespace zc::sdl {
namespace {

constexpr int kRate = 44100;
// -3 dBFS: the loudest any effect may get, leaving headroom when several play at once.
const int kPeakLimit = int(32767 * std::pow(10.0, -3.0 / 20));
// -24 dBFS: quieter than this an effect would be lost under the others.
const int kAudibleFloor = int(32767 * std::pow(10.0, -24.0 / 20));

int peakOf(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < pcm.size(); ++i) peak = std::max(peak, std::abs(int(pcm[i])));
    return peak;
}

// Normalised correlation over the part both clips cover: 1 for the same waveform at any level.
double similarity(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? std::abs(ab) / std::sqrt(aa * bb) : 0;
}

TEST(SoundSynthTest, KnowsEveryEffectTheGamePlays) {
    const std::vector<std::string> expected{
        "place_card",    "hit",         "add_cards", "win",     "lost",         "click",
        "player_joined", "player_turn", "tick",      "chat",    "coin_collect", "player_left",
        "gameover",      "skip",        "wildcard",  "reverse", "draw_two",     "zento"};
    std::vector<std::string> ids = soundIds();
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ids, sorted);
}

class EverySoundTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySoundTest, IsShortAudibleAndWithinThePeakLimit) {
    const std::vector<std::int16_t> pcm = synthesize(GetParam(), kRate);
    const double seconds = double(pcm.size()) / kRate;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.5);
    const int peak = peakOf(pcm, 0, pcm.size());
    EXPECT_LE(peak, kPeakLimit);
    EXPECT_GE(peak, kAudibleFloor);
}

TEST_P(EverySoundTest, StartsAndEndsOnSilence) {
    const std::vector<std::int16_t> pcm = synthesize(GetParam(), kRate);
    ASSERT_FALSE(pcm.empty());
    EXPECT_LE(std::abs(int(pcm.front())), 16);
    EXPECT_LE(std::abs(int(pcm.back())), 16);
    // Not just the very edge: the first and last quarter millisecond stay quiet, so the
    // sound fades in and out instead of jumping.
    const std::size_t edge = kRate / 4000;
    EXPECT_LE(peakOf(pcm, 0, edge), kAudibleFloor / 2);
    EXPECT_LE(peakOf(pcm, pcm.size() - edge, pcm.size()), kAudibleFloor / 2);
}

TEST_P(EverySoundTest, IsTheSameEveryTime) {
    EXPECT_EQ(synthesize(GetParam(), kRate), synthesize(GetParam(), kRate));
}

// Other device rates give the same effect: same duration, still within the limits (partials
// that would fold back above the rate's top are left out rather than turning into noise).
TEST_P(EverySoundTest, KeepsItsShapeAtOtherRates) {
    const double seconds = double(synthesize(GetParam(), kRate).size()) / kRate;
    for (int rate : {8000, 22050, 48000, 96000}) {
        SCOPED_TRACE(rate);
        const std::vector<std::int16_t> pcm = synthesize(GetParam(), rate);
        EXPECT_NEAR(double(pcm.size()) / rate, seconds, 1.0 / rate + 1e-9);
        const int peak = peakOf(pcm, 0, pcm.size());
        EXPECT_LE(peak, kPeakLimit);
        EXPECT_GE(peak, kAudibleFloor);
        EXPECT_LE(std::abs(int(pcm.front())), 16);
        EXPECT_LE(std::abs(int(pcm.back())), 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySoundTest, ::testing::ValuesIn(soundIds()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(SoundSynthTest, NoTwoSoundsAreAlike) {
    const std::vector<std::string> ids = soundIds();
    std::vector<std::vector<std::int16_t>> clips;
    for (const std::string& id : ids) clips.push_back(synthesize(id, kRate));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            EXPECT_LT(similarity(clips[i], clips[j]), 0.9) << ids[i] << " and " << ids[j];
        }
    }
}

// The waiting tick loops: one second long so it beats once a second, and the seam (last
// sample into first) is as quiet as the silence between ticks.
TEST(SoundSynthTest, TickLoopsSeamlessly) {
    const std::vector<std::int16_t> pcm = synthesize("tick", kRate);
    EXPECT_NEAR(double(pcm.size()) / kRate, 1.0, 0.1);
    EXPECT_LE(std::abs(pcm.back() - pcm.front()), 16);
    EXPECT_LE(peakOf(pcm, pcm.size() - kRate / 100, pcm.size()), 16);
    EXPECT_LE(peakOf(pcm, 0, kRate / 2000), kAudibleFloor / 2);
}

TEST(SoundSynthTest, RefusesUnknownIdsAndUnusableRates) {
    for (const char* id : {"", "Click", "click ", "no_such_sound", "tick\n"}) {
        EXPECT_TRUE(synthesize(id, kRate).empty()) << '"' << id << '"';
    }
    for (int rate : {0, -44100, 7999, 192001}) {
        EXPECT_TRUE(synthesize("click", rate).empty()) << rate;
    }
}

}  // namespace
}  // namespace zc::sdl
