// An audio output that plays nothing and remembers what it was asked to play and stop, for tests
// that check which sound effects a screen makes.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"

namespace zc::testing {

class RecordingOutput : public AudioOutput {
public:
    int play(const std::string& clip, float, float, bool) override {
        played.push_back(clip);
        return static_cast<int>(played.size());
    }
    void stop(int voice) override { stopped.push_back(voice); }
    long count(std::string_view clip) const {
        return std::count(played.begin(), played.end(), std::string(clip));
    }

    std::vector<std::string> played;  // clip names, in order
    std::vector<int> stopped;         // voice handles, in order
};

}  // namespace zc::testing
