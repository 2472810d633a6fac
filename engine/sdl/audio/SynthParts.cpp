#include "engine/sdl/audio/SynthParts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zc::sdl::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Partials and filter corners stay below this fraction of the sample rate: above it a
// partial would fold back as an unrelated, harsh tone.
constexpr double kHighestFraction = 0.45;
// The fade every finished clip gets at both edges, in seconds.
constexpr double kEdgeFade = 0.002;

double raisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
}

// Attack and release shape at time t of a voice lasting `length`; the decay is applied
// per partial by the caller because partials decay at different speeds.
double edges(const Envelope& env, double t, double length) {
    const double attack = std::min(env.attack, length / 2);
    const double release = std::min(env.release, length / 2);
    double level = 1;
    if (attack > 0 && t < attack) level *= raisedCosine(t / attack);
    if (release > 0 && t > length - release) level *= raisedCosine((length - t) / release);
    if (t >= length) level = 0;
    return level;
}

double decayAt(const Envelope& env, double t, double scale) {
    return env.decay > 0 ? std::exp(-t * scale / env.decay) : 1;
}

// Glides are exponential so they sound even in pitch rather than bunched at the top.
double glide(double from, double to, double fraction) {
    if (to <= 0) return from;
    return from * std::pow(to / from, fraction);
}

// A state-variable filter in the trapezoidal form: it stays stable while its cutoff moves
// every sample, which the swept card swishes need.
class StateVariableFilter {
public:
    double process(double in, double cutoff, double q, int rate, FilterMode mode) {
        const double g = std::tan(std::numbers::pi * cutoff / rate);
        const double k = 1 / q;
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode) {
            case FilterMode::LowPass:
                return v2;
            case FilterMode::BandPass:
                return v1;
            case FilterMode::HighPass:
                return in - k * v1 - v2;
        }
        return v1;
    }

private:
    double ic1_ = 0;
    double ic2_ = 0;
};

}  // namespace

Timbre sineTimbre() {
    return {{1, 1, 1}};
}

Timbre bellTimbre() {
    return {{1, 1, 1}, {2.0, 0.45, 1.6}, {2.76, 0.3, 2.2}, {5.4, 0.12, 3.5}};
}

Timbre malletTimbre() {
    return {{1, 1, 1}, {2, 0.35, 2.5}, {3, 0.15, 4}, {4, 0.08, 6}};
}

Timbre softTimbre() {
    return {{1, 1, 1}, {3, 1.0 / 12, 1.5}, {5, 1.0 / 40, 2}};
}

Timbre brassTimbre() {
    Timbre t;
    for (int n = 1; n <= 7; ++n) t.push_back({double(n), 1.0 / (n * 1.4), 1 + 0.15 * n});
    return t;
}

double noteHz(double midiNote) {
    return 440 * std::pow(2.0, (midiNote - 69) / 12);
}

Clip::Clip(int sampleRate, double seconds, std::uint64_t seed)
    : rate_(sampleRate), mix_(std::size_t(std::lround(seconds * sampleRate)), 0.0), noise_(seed) {}

void Clip::add(const Tone& tone) {
    const long first = std::lround(tone.start * rate_);
    const long count = std::lround(tone.length * rate_);
    const double highest = kHighestFraction * rate_;
    const double top = std::max(tone.freq, tone.endFreq) * (1 + tone.vibratoDepth);
    // Start-up synthesises every clip, so the inner loop avoids per-sample transcendental
    // calls: the oscillator is a rotating phasor, and glide and decay advance by a constant
    // factor per sample. Glide and vibrato update the rotation every kControlStep samples,
    // far too often to hear as steps.
    constexpr long kControlStep = 32;
    const double glideStep =
        tone.endFreq > 0 && count > 0 ? std::pow(tone.endFreq / tone.freq, 1.0 / count) : 1;
    for (const Partial& p : tone.timbre) {
        if (top * p.ratio >= highest) continue;
        const double decayStep =
            tone.envelope.decay > 0 ? std::exp(-p.decayScale / (tone.envelope.decay * rate_)) : 1;
        double re = 1, im = 0;  // the phasor: sin(phase) is its imaginary part
        double rotRe = 1, rotIm = 0;
        double freq = tone.freq;
        double decay = 1;
        for (long k = 0; k <= count; ++k) {
            const long i = first + k;
            if (i >= long(mix_.size())) break;
            if (k % kControlStep == 0) {
                double f = freq;
                if (tone.vibratoDepth > 0) {
                    f *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * double(k) / rate_);
                }
                const double w = kTwoPi * f * p.ratio / rate_;
                rotRe = std::cos(w);
                rotIm = std::sin(w);
                // Rounding slowly changes the phasor's length; pull it back to one.
                const double norm = 1 / std::sqrt(re * re + im * im);
                re *= norm;
                im *= norm;
            }
            if (i >= 0) {
                const double level =
                    edges(tone.envelope, double(k) / rate_, tone.length) * decay * p.level * tone.gain;
                mix_[std::size_t(i)] += level * im;
            }
            const double nextRe = re * rotRe - im * rotIm;
            im = re * rotIm + im * rotRe;
            re = nextRe;
            freq *= glideStep;
            decay *= decayStep;
        }
    }
}

void Clip::add(const Noise& noise) {
    const long first = std::lround(noise.start * rate_);
    const long count = std::lround(noise.length * rate_);
    const double highest = kHighestFraction * rate_;
    StateVariableFilter filter;
    for (long k = 0; k <= count; ++k) {
        const long i = first + k;
        if (i >= long(mix_.size())) break;
        const double white = 2 * double(noise_.value()) - 1;
        const double t = double(k) / rate_;
        const double cutoff = std::clamp(
            glide(noise.cutoff, noise.endCutoff, count > 0 ? double(k) / count : 0), 20.0, highest);
        const double filtered = filter.process(white, cutoff, noise.resonance, rate_, noise.mode);
        if (i < 0) continue;
        const double level =
            edges(noise.envelope, t, noise.length) * decayAt(noise.envelope, t, 1) * noise.gain;
        mix_[std::size_t(i)] += level * filtered;
    }
}

std::vector<std::int16_t> Clip::finish(double peakDb) const {
    double peak = 0;
    for (double s : mix_) peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? std::pow(10.0, peakDb / 20) / peak : 0;
    const std::size_t n = mix_.size();
    const std::size_t fade = std::min(std::size_t(std::lround(kEdgeFade * rate_)), n / 4);
    std::vector<std::int16_t> pcm(n);
    for (std::size_t i = 0; i < n; ++i) {
        double s = mix_[i] * scale;
        if (fade > 0) {
            const std::size_t fromEdge = std::min(i, n - 1 - i);
            if (fromEdge < fade) s *= raisedCosine(double(fromEdge) / fade);
        }
        pcm[i] = std::int16_t(std::clamp(std::lround(s * 32767), -32767L, 32767L));
    }
    return pcm;
}

}  // namespace zc::sdl::synth
