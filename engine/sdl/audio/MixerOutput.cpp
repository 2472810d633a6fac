#include "engine/sdl/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/audio/PitchShift.h"
#include "engine/sdl/audio/SoundSynth.h"
#include "engine/sdl/audio/VoiceTable.h"

namespace zc::sdl {
namespace {

constexpr int kSynthRate = 44100;
constexpr int kMixerChannels = 32;
constexpr int kChunkFrames = 1024;
constexpr double kMinPitch = 0.25;
constexpr double kMaxPitch = 4;
// Pitches are rounded to hundredths so a caller varying pitch slightly per play reuses copies.
constexpr int kPitchSteps = 100;
// Bounds the memory held by resampled copies (each at most a few hundred kilobytes).
constexpr std::size_t kMaxPitchedCopies = 64;
// Unknown clip names are reported once each; this bounds the memory spent remembering them.
constexpr std::size_t kMaxReportedClips = 64;

// One clip as the mixer plays it. The device is opened in exactly the synthesis format
// (SDL converts to the hardware behind it), so the PCM is used as it is; the mixer reads the
// bytes in place, so they live exactly as long as the chunk.
class DeviceSample {
public:
    explicit DeviceSample(const std::vector<std::int16_t>& pcm) : bytes_(pcm.size() * sizeof(std::int16_t)) {
        std::memcpy(bytes_.data(), pcm.data(), bytes_.size());
        if (!bytes_.empty()) chunk_ = Mix_QuickLoad_RAW(bytes_.data(), Uint32(bytes_.size()));
    }
    ~DeviceSample() {
        if (chunk_) Mix_FreeChunk(chunk_);  // also halts any channel still playing it
    }
    DeviceSample(const DeviceSample&) = delete;
    DeviceSample& operator=(const DeviceSample&) = delete;

    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::vector<Uint8> bytes_;
    Mix_Chunk* chunk_ = nullptr;
};

// The clip ready for the mixer; null with the reason in *error when the mixer refuses it.
std::unique_ptr<DeviceSample> toDeviceSample(const std::vector<std::int16_t>& pcm, std::string* error) {
    auto sample = std::make_unique<DeviceSample>(pcm);
    if (!sample->chunk()) {
        *error = pcm.empty() ? "empty clip" : Mix_GetError();
        return nullptr;
    }
    return sample;
}

int mixerVolume(float volume) {
    if (!(volume > 0)) return 0;  // also catches NaN
    return int(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// The pitch as a whole number of hundredths within the supported range; anything that is
// not a positive number plays at the clip's own pitch.
int pitchKey(float pitch) {
    if (!(pitch > 0) || !std::isfinite(pitch)) return kPitchSteps;
    return int(std::lround(std::clamp(double(pitch), kMinPitch, kMaxPitch) * kPitchSteps));
}

class MixerOutput final : public AudioOutput {
public:
    MixerOutput(Log& log, const SoundBook& sounds) : log_(log) {
        open_ = openDevice();
        for (const std::string& id : sounds.ids()) {
            std::vector<std::int16_t> pcm = sounds.synthesize(id, kSynthRate);
            lengths_[id] = float(double(pcm.size()) / kSynthRate);
            if (!open_) continue;
            std::string error;
            if (auto sample = toDeviceSample(pcm, &error)) {
                samples_[id] = std::move(sample);
                pcm_[id] = std::move(pcm);
            } else {
                log_.warn("audio: cannot prepare '" + id + "' (" + error + "), it stays silent");
            }
        }
    }

    ~MixerOutput() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        pitched_.clear();
        samples_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(const std::string& clip, float volume, float pitch, bool loop) override {
        if (!lengths_.count(clip)) {
            reportUnknown(clip);
            return 0;
        }
        if (!open_) return 0;
        const DeviceSample* sample = sampleFor(clip, pitchKey(pitch));
        if (!sample) return 0;
        const int channel = freeChannel();
        if (channel < 0) {
            log_.debug("audio: all " + std::to_string(kMixerChannels) + " voices busy, '" + clip +
                       "' dropped");
            return 0;
        }
        // The volume is set before the channel starts so the first buffer is not mixed at
        // the previous sound's level.
        Mix_Volume(channel, mixerVolume(volume));
        if (Mix_PlayChannel(channel, sample->chunk(), loop ? -1 : 0) < 0) {
            log_.debug(std::string("audio: cannot play '") + clip + "' (" + Mix_GetError() + ")");
            return 0;
        }
        return voices_.start(channel);
    }

    void stop(int voice) override {
        if (!open_) return;
        const int channel = voices_.channelOf(voice);
        if (channel >= 0) Mix_HaltChannel(channel);
    }

    float clipLength(const std::string& clip) const override {
        const auto found = lengths_.find(clip);
        if (found != lengths_.end()) return found->second;
        reportUnknown(clip);
        return 0;
    }

private:
    bool openDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            warnSilent(SDL_GetError());
            return false;
        }
        // No format changes allowed: SDL converts to the hardware itself, so the clips can
        // be prepared once in the format asked for here.
        if (Mix_OpenAudioDevice(kSynthRate, AUDIO_S16SYS, 1, kChunkFrames, nullptr, 0) != 0) {
            warnSilent(Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kMixerChannels);
        log_.info("audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                  " device, " + std::to_string(kSynthRate) + " Hz mono, " + std::to_string(kMixerChannels) +
                  " voices");
        return true;
    }

    void warnSilent(const char* why) {
        log_.warn(std::string("audio: no sound device (") + why + "), playing silent");
    }

    void reportUnknown(const std::string& clip) const {
        if (reported_.size() >= kMaxReportedClips) return;
        // The name is only shown, so a long or odd one is cut rather than refused.
        const std::string shown = clip.substr(0, 64);
        if (reported_.insert(shown).second) log_.warn("audio: unknown clip '" + shown + "'");
    }

    // The clip at the given pitch; a resampled copy is made on first use and kept.
    const DeviceSample* sampleFor(const std::string& clip, int key) {
        const auto base = samples_.find(clip);
        if (base == samples_.end()) return nullptr;
        if (key == kPitchSteps) return base->second.get();
        const auto cached = pitched_.find({clip, key});
        if (cached != pitched_.end()) return cached->second.get();
        if (pitched_.size() >= kMaxPitchedCopies && !evictIdleCopy()) return base->second.get();
        std::string error;
        auto copy = toDeviceSample(pitchShifted(pcm_.at(clip), double(key) / kPitchSteps), &error);
        if (!copy) {
            log_.debug("audio: cannot pitch '" + clip + "' (" + error + ")");
            return base->second.get();
        }
        return (pitched_[{clip, key}] = std::move(copy)).get();
    }

    // Drops one resampled copy that no channel is playing; false when every copy is in use.
    bool evictIdleCopy() {
        for (auto it = pitched_.begin(); it != pitched_.end(); ++it) {
            bool inUse = false;
            for (int ch = 0; ch < kMixerChannels && !inUse; ++ch) {
                inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second->chunk();
            }
            if (!inUse) {
                pitched_.erase(it);
                return true;
            }
        }
        return false;
    }

    static int freeChannel() {
        for (int ch = 0; ch < kMixerChannels; ++ch) {
            if (!Mix_Playing(ch)) return ch;
        }
        return -1;
    }

    Log& log_;
    bool open_ = false;
    std::map<std::string, float> lengths_;                  // every known clip, with or without a device
    std::map<std::string, std::vector<std::int16_t>> pcm_;  // kept to make pitched copies from
    std::map<std::string, std::unique_ptr<DeviceSample>> samples_;
    std::map<std::pair<std::string, int>, std::unique_ptr<DeviceSample>> pitched_;
    VoiceTable voices_{kMixerChannels};
    mutable std::set<std::string> reported_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeMixerOutput(Log& log, const SoundBook& sounds) {
    return std::make_unique<MixerOutput>(log, sounds);
}

}  // namespace zc::sdl
