#include "engine/sdl/audio/MixerOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/audio/SoundSynth.h"
#include "tests/engine/sdl/audio/GameSoundBook.h"

namespace zc::sdl {
namespace {

constexpr int kVoices = 32;  // the mixer's channel pool

// Runs each test against SDL's dummy audio driver (or a driver name that does not exist, to
// force the silent fallback) and puts the process's own setting back afterwards.
class MixerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("SDL_AUDIODRIVER")) saved_ = value;
        useDriver("dummy");
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }
    static void useDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

    // The dummy driver opens like real hardware; the tests that need a device say so
    // rather than failing obscurely if a stripped SDL build lacks it.
    static bool opened(const Log& log) { return !log.contains("playing silent"); }

    Log log;

private:
    std::optional<std::string> saved_;
};

TEST_F(MixerOutputTest, AnswersTheSynthesisedLengthOfEveryClip) {
    const auto out = makeMixerOutput(log, gameSounds());
    for (const std::string& id : soundIds()) {
        EXPECT_FLOAT_EQ(out->clipLength(id), float(synthesize(id, 44100).size() / 44100.0)) << id;
    }
}

TEST_F(MixerOutputTest, PlaysKnownClipsAndRefusesUnknownOnesOnce) {
    const auto out = makeMixerOutput(log, gameSounds());
    ASSERT_TRUE(opened(log)) << "SDL's dummy audio driver is missing";
    EXPECT_GT(out->play("click", 1, 1, false), 0);
    EXPECT_GT(out->play("chat", 0.5f, 1, false), 0);

    EXPECT_EQ(out->play("no_such_clip", 1, 1, false), 0);
    EXPECT_EQ(out->play("no_such_clip", 1, 1, false), 0);
    EXPECT_EQ(out->clipLength("no_such_clip"), 0);
    int reports = 0;
    for (const LogLine& line : log.lines()) reports += line.text.find("no_such_clip") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// Odd volume and pitch values still play (clamped, or at the clip's own pitch) rather than
// failing or producing garbage, and a pitch reused hits the cached copy.
TEST_F(MixerOutputTest, AcceptsAnyVolumeAndPitch) {
    const auto out = makeMixerOutput(log, gameSounds());
    ASSERT_TRUE(opened(log)) << "SDL's dummy audio driver is missing";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float volume;
        float pitch;
    };
    for (const Case& c : {Case{1, 1.5f}, Case{1, 1.5f}, Case{0.3f, 0.5f}, Case{-1, 1}, Case{7, 1},
                          Case{nan, 1}, Case{1, 0}, Case{1, -3}, Case{1, nan}, Case{1, 1000}}) {
        const int voice = out->play("coin_collect", c.volume, c.pitch, false);
        EXPECT_GT(voice, 0) << c.volume << " " << c.pitch;
        out->stop(voice);
    }
    // More distinct pitches than copies are kept: older idle copies make room.
    for (int i = 0; i < 150; ++i) {
        const int voice = out->play("click", 1, 0.5f + 0.01f * float(i), false);
        ASSERT_GT(voice, 0) << i;
        out->stop(voice);
    }
}

// Fills every channel with loops (which never end by themselves), so whether a channel is
// free can be seen through play() alone: a stale stop() must not free the channel its old
// voice used to occupy.
TEST_F(MixerOutputTest, StaleVoiceDoesNotStopTheSoundThatReusedItsChannel) {
    const auto out = makeMixerOutput(log, gameSounds());
    ASSERT_TRUE(opened(log)) << "SDL's dummy audio driver is missing";
    std::vector<int> voices;
    for (int i = 0; i < kVoices; ++i) voices.push_back(out->play("tick", 0.2f, 1, true));
    for (int v : voices) ASSERT_GT(v, 0);
    EXPECT_EQ(out->play("tick", 0.2f, 1, true), 0) << "all channels are busy";

    const int stale = voices.front();
    out->stop(stale);
    const int reused = out->play("tick", 0.2f, 1, true);
    EXPECT_GT(reused, 0);
    EXPECT_NE(reused, stale);

    out->stop(stale);
    out->stop(0);
    out->stop(-7);
    EXPECT_EQ(out->play("tick", 0.2f, 1, true), 0) << "a stale or bogus handle freed a channel";

    out->stop(reused);
    EXPECT_GT(out->play("tick", 0.2f, 1, true), 0);
}

TEST_F(MixerOutputTest, WithoutADeviceRunsSilentAndStillKnowsLengths) {
    useDriver("no_such_audio_driver");
    const auto out = makeMixerOutput(log, gameSounds());
    EXPECT_TRUE(log.contains("audio: no sound device")) << "expected the silent fallback";
    EXPECT_EQ(out->play("win", 1, 1, false), 0);
    out->stop(1);
    out->stop(0);
    EXPECT_FLOAT_EQ(out->clipLength("win"), float(synthesize("win", 44100).size() / 44100.0));
    EXPECT_FLOAT_EQ(out->clipLength("tick"), 1.0f);
}

// Opening and closing in turn (as a game restarting its backend would) works each time.
TEST_F(MixerOutputTest, ReopensAfterClosing) {
    for (int i = 0; i < 3; ++i) {
        Log each;
        const auto out = makeMixerOutput(each, gameSounds());
        ASSERT_TRUE(opened(each)) << each.lines().back().text;
        EXPECT_GT(out->play("zento", 1, 1, false), 0);
    }
}

}  // namespace
}  // namespace zc::sdl
