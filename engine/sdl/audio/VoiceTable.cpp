#include "engine/sdl/audio/VoiceTable.h"

#include <algorithm>
#include <climits>

namespace zc::sdl {

// A handle packs the channel and that channel's play count: handle = generation * channels
// + channel + 1. Decoding needs no search and never answers 0.

VoiceTable::VoiceTable(int channels) : generation_(std::size_t(std::max(channels, 1)), 0) {}

int VoiceTable::start(int channel) {
    if (channel < 0 || channel >= channels()) return 0;
    int& gen = generation_[std::size_t(channel)];
    // Wrapping after ~67 million plays per channel (32 channels) lets a handle that old
    // match again; nothing keeps a handle that long.
    gen = gen >= (INT_MAX - channels()) / channels() ? 0 : gen + 1;
    return gen * channels() + channel + 1;
}

int VoiceTable::channelOf(int voice) const {
    if (voice <= 0) return -1;
    const int channel = (voice - 1) % channels();
    const int gen = (voice - 1) / channels();
    return generation_[std::size_t(channel)] == gen ? channel : -1;
}

}  // namespace zc::sdl
