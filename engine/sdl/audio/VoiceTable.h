// Which voice each mixer channel is playing. A voice handle names one play on one channel;
// once that channel starts something else, the old handle no longer matches, so a late
// stop() for a sound that already ended cannot cut off the newer sound that reused its
// channel.
#pragma once

#include <vector>

namespace zc::sdl {

class VoiceTable {
public:
    explicit VoiceTable(int channels);

    int channels() const { return int(generation_.size()); }
    // Records a new play on the channel and answers its handle (always > 0).
    int start(int channel);
    // The channel the voice plays on while it is still that channel's latest play; -1 for a
    // stale, foreign or malformed handle.
    int channelOf(int voice) const;

private:
    std::vector<int> generation_;
};

}  // namespace zc::sdl
