// Sound output and audio sources.
//
// An AudioSource plays one named clip. Whether it is playing is kept by the source itself
// from World time and the clip's length, so a headless device (no sound card) behaves exactly
// like one with sound: a one-shot ends after its length, a loop plays until stopped. A source
// that is disabled, deactivated or destroyed stops, and does not start while so. The
// AudioOutput only turns those requests into sound; the SDL backend provides a real one.
#pragma once

#include <string>

#include "engine/Component.h"

namespace zc {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice and answers its handle (0 when nothing could be started).
    virtual int play(const std::string& clip, float volume, float pitch, bool loop) {
        (void)clip, (void)volume, (void)pitch, (void)loop;
        return 0;
    }
    virtual void stop(int voice) { (void)voice; }
    // Seconds of the clip at pitch 1.
    virtual float clipLength(const std::string& clip) const {
        (void)clip;
        return 0.5f;
    }
};

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;

    // Starts the clip from the beginning (restarting it if it was playing).
    void play();
    void stop();
    bool isPlaying() const;

protected:
    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

private:
    bool playing_ = false;
    double startedAt_ = 0;
    int voice_ = 0;
};

// The World's output: the one provided as a service, else a silent one.
AudioOutput& audioOutput(World& world);

}  // namespace zc
