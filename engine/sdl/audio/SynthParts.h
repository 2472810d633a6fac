// The building blocks the sound effects are made of: enveloped tones (optionally gliding in
// pitch, with a chosen set of partials) and enveloped, filtered noise, mixed into one mono
// clip and finished into 16-bit PCM.
//
// Every voice's envelope starts and ends at exactly zero, and the finished clip gets a short
// fade at both edges on top, so no clip clicks when it starts, ends or is cut by a loop.
// Nothing here is random in the library sense: noise comes from the engine's own seeded
// generator, so one id always gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Random.h"

namespace zc::sdl::synth {

// One partial of a tone: a frequency ratio to the fundamental, its level, and how much
// faster than the fundamental it dies away (higher partials of struck things fade first).
struct Partial {
    double ratio = 1;
    double level = 1;
    double decayScale = 1;
};

using Timbre = std::vector<Partial>;

// A few timbres, shared so related sounds sound related.
Timbre sineTimbre();
Timbre bellTimbre();    // inharmonic partials: a small struck bell
Timbre malletTimbre();  // harmonic, bright onset that mellows: marimba-like
Timbre softTimbre();    // odd harmonics at low level: a rounded, triangle-like tone
Timbre brassTimbre();   // many harmonics falling off gently: a small fanfare horn

// The loudness shape shared by tones and noise: a raised-cosine attack, an exponential
// decay with time constant `decay` (0 keeps the level), and a raised-cosine release over
// the last `release` seconds, so the voice ends at exactly zero.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

struct Tone {
    double start = 0;   // seconds into the clip
    double length = 0;  // seconds, release included
    double freq = 440;
    double endFreq = 0;  // > 0: exponential glide from freq to endFreq over the length
    double gain = 1;
    Timbre timbre = sineTimbre();
    Envelope envelope;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
};

enum class FilterMode { LowPass, BandPass, HighPass };

struct Noise {
    double start = 0;
    double length = 0;
    double cutoff = 2000;    // Hz: the filter's centre (band) or corner (low/high)
    double endCutoff = 0;    // > 0: exponential sweep of the cutoff over the length
    double resonance = 0.7;  // the filter's Q
    FilterMode mode = FilterMode::BandPass;
    double gain = 1;
    Envelope envelope;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);

class Clip {
public:
    // `seed` drives the noise; give each sound its own so two sounds never share a texture.
    Clip(int sampleRate, double seconds, std::uint64_t seed);

    void add(const Tone& tone);
    void add(const Noise& noise);

    // Scales the mix so its loudest sample sits at `peakDb` dBFS, fades the edges and
    // rounds to 16 bits. A silent mix stays silent.
    std::vector<std::int16_t> finish(double peakDb) const;

private:
    int rate_;
    std::vector<double> mix_;
    Random noise_;
};

}  // namespace zc::sdl::synth
