#include "content/sound/GameSounds.h"

#include <array>

#include "engine/sdl/audio/SoundSynth.h"
#include "engine/sdl/audio/SynthParts.h"

namespace zc::content {
namespace {

using namespace sdl::synth;

// MIDI note numbers of the pitches the recipes use.
constexpr int C4 = 60, D4 = 62, Eb4 = 63, E4 = 64, G4 = 67, A4 = 69, B4 = 71;
constexpr int C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, B5 = 83;
constexpr int C6 = 84, D6 = 86, E6 = 88, Fs6 = 90, Gs6 = 92, As6 = 94, B6 = 95, E7 = 100;

Tone note(double start, double length, double midi, Timbre timbre, Envelope env, double gain = 1) {
    return Tone{.start = start,
                .length = length,
                .freq = noteHz(midi),
                .gain = gain,
                .timbre = std::move(timbre),
                .envelope = env};
}

// A card leaving the hand and landing: a bright swish falling into a short, dull snap.
void cardSnap(Clip& c, double at, double gain) {
    c.add(Noise{.start = at,
                .length = 0.12,
                .cutoff = 3800,
                .endCutoff = 1400,
                .resonance = 0.9,
                .gain = gain,
                .envelope = {0.002, 0.025, 0.03}});
    c.add(Noise{.start = at + 0.004,
                .length = 0.06,
                .cutoff = 900,
                .mode = FilterMode::LowPass,
                .gain = 0.6 * gain,
                .envelope = {0.001, 0.012, 0.02}});
}

void placeCard(Clip& c) {
    cardSnap(c, 0, 1);
    // The table under the card: a faint low knock gives the snap some weight.
    c.add(Tone{.length = 0.07, .freq = 190, .endFreq = 140, .gain = 0.25, .envelope = {0.002, 0.02, 0.03}});
}

// Cards pulled into the hand one after another: rising swishes, each ending in a light tap.
void addCards(Clip& c) {
    for (int i = 0; i < 3; ++i) {
        const double at = 0.02 + i * 0.11;
        c.add(Noise{.start = at,
                    .length = 0.09,
                    .cutoff = 1600.0 + 150 * i,
                    .endCutoff = 4200,
                    .resonance = 1.1,
                    .gain = 1 - 0.15 * i,
                    .envelope = {0.012, 0.04, 0.03}});
        c.add(Noise{.start = at + 0.07,
                    .length = 0.02,
                    .cutoff = 3000,
                    .mode = FilterMode::HighPass,
                    .gain = 0.5,
                    .envelope = {0.001, 0.006, 0.01}});
    }
}

// A soft thud: a low tone dropping fast, with a muffled noise transient on top.
void hit(Clip& c) {
    c.add(Tone{.length = 0.22,
               .freq = 220,
               .endFreq = 70,
               .timbre = {{1, 1, 1}, {2, 0.3, 2}},
               .envelope = {0.002, 0.06, 0.05}});
    c.add(Noise{.length = 0.08,
                .cutoff = 1200,
                .endCutoff = 300,
                .mode = FilterMode::LowPass,
                .gain = 0.7,
                .envelope = {0.001, 0.015, 0.03}});
}

// A quick major arpeggio that lands on a ringing high C with a bell above it.
void win(Clip& c) {
    const Envelope pluck{0.003, 0.25, 0.08};
    c.add(note(0.00, 0.45, C5, malletTimbre(), pluck));
    c.add(note(0.11, 0.45, E5, malletTimbre(), pluck));
    c.add(note(0.22, 0.60, G5, malletTimbre(), pluck, 0.8));
    c.add(note(0.36, 0.98, C6, malletTimbre(), {0.003, 0.45, 0.3}));
    c.add(note(0.36, 0.98, E6, bellTimbre(), {0.003, 0.4, 0.3}, 0.35));
}

// A slow minor descent in a rounded tone, the last note sagging slightly flat.
void lost(Clip& c) {
    const Envelope env{0.015, 0.5, 0.08};
    c.add(note(0.00, 0.34, G4, softTimbre(), env));
    c.add(note(0.30, 0.34, Eb4, softTimbre(), env));
    c.add(note(0.60, 0.32, D4, softTimbre(), env));
    Tone last = note(0.88, 0.42, C4, softTimbre(), {0.015, 0.5, 0.15});
    last.endFreq = noteHz(C4 - 0.4);
    last.vibratoHz = 5;
    last.vibratoDepth = 0.004;
    c.add(last);
}

// A closing cadence: a strummed G major chord resolving to a held C major one.
void gameOver(Clip& c) {
    const Envelope strum{0.004, 0.3, 0.08};
    const std::array<int, 3> dominant{G4, B4, D5};
    for (std::size_t i = 0; i < dominant.size(); ++i) {
        c.add(note(0.03 * double(i), 0.45, dominant[i], malletTimbre(), strum, 0.7));
    }
    const Envelope held{0.004, 0.55, 0.3};
    const std::array<int, 4> tonic{C4, E4, G4, C5};
    for (std::size_t i = 0; i < tonic.size(); ++i) {
        c.add(note(0.45 + 0.03 * double(i), 1.0, tonic[i], malletTimbre(), held, 0.7));
    }
    c.add(note(0.54, 0.95, C6, bellTimbre(), {0.004, 0.4, 0.3}, 0.25));
}

// A short dry tick for buttons.
void click(Clip& c) {
    c.add(Tone{.length = 0.035,
               .freq = 2400,
               .endFreq = 1800,
               .timbre = {{1, 1, 1}, {2, 0.2, 3}},
               .envelope = {0.0008, 0.006, 0.01}});
    c.add(Noise{.length = 0.012,
                .cutoff = 4000,
                .mode = FilterMode::HighPass,
                .gain = 0.4,
                .envelope = {0.0005, 0.003, 0.005}});
}

// Two round blips, a fourth apart: a message arrived.
void chat(Clip& c) {
    const Timbre blip{{1, 1, 1}, {2, 0.15, 2}};
    c.add(note(0.00, 0.10, B5, blip, {0.003, 0.05, 0.03}));
    c.add(note(0.10, 0.13, E6, blip, {0.003, 0.05, 0.04}));
}

// A coin: a fast bright E major arpeggio whose notes ring over each other, with a hiss of sparkle.
void coinCollect(Clip& c) {
    const std::array<int, 5> run{B5, E6, Gs6, B6, E7};
    const Timbre shiny{{1, 1, 1}, {2, 0.3, 2}, {3, 0.1, 3}};
    double gain = 0.9;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const double at = 0.045 * double(i);
        c.add(note(at, 0.6 - at, run[i], shiny, {0.002, 0.12, 0.1}, gain));
        gain *= 0.9;
    }
    c.add(Noise{.start = 0.18,
                .length = 0.3,
                .cutoff = 6000,
                .mode = FilterMode::HighPass,
                .gain = 0.12,
                .envelope = {0.02, 0.08, 0.1}});
}

// Someone arrived: a soft rising fifth.
void playerJoined(Clip& c) {
    c.add(note(0.00, 0.20, C5, softTimbre(), {0.008, 0.18, 0.06}));
    c.add(note(0.16, 0.26, G5, softTimbre(), {0.008, 0.18, 0.08}));
}

// Someone went away: a soft falling fifth, a little lower than the arrival.
void playerLeft(Clip& c) {
    c.add(note(0.00, 0.20, E5, softTimbre(), {0.008, 0.18, 0.06}));
    c.add(note(0.16, 0.26, A4, softTimbre(), {0.008, 0.18, 0.08}));
}

// Your turn: one gentle bell with a faint octave below to warm it.
void playerTurn(Clip& c) {
    c.add(note(0.0, 0.95, A5, bellTimbre(), {0.003, 0.35, 0.25}));
    c.add(note(0.0, 0.95, A4, sineTimbre(), {0.01, 0.3, 0.25}, 0.2));
}

// The waiting clock: one soft wooden tick, then silence to the end of the second. The clip
// starts and ends on silence, so looping it gives an even tick every second.
void tick(Clip& c) {
    c.add(Tone{.start = 0.003,
               .length = 0.03,
               .freq = 1500,
               .timbre = {{1, 1, 1}, {2.3, 0.3, 2}},
               .envelope = {0.0007, 0.006, 0.01}});
    c.add(Noise{.start = 0.003,
                .length = 0.015,
                .cutoff = 3500,
                .resonance = 2,
                .gain = 0.3,
                .envelope = {0.0005, 0.003, 0.006}});
}

// Turn skipped: two quick downward slides, the second an echo of the first.
void skip(Clip& c) {
    for (int i = 0; i < 2; ++i) {
        c.add(Tone{.start = 0.15 * i,
                   .length = 0.12,
                   .freq = noteHz(C6),
                   .endFreq = 620,
                   .gain = i == 0 ? 1 : 0.7,
                   .timbre = softTimbre(),
                   .envelope = {0.004, 0.1, 0.03}});
    }
}

// Direction reversed: a tone sweeping up and straight back down, with a breath of air under it.
void reverse(Clip& c) {
    c.add(Tone{
        .length = 0.2, .freq = 420, .endFreq = 950, .timbre = softTimbre(), .envelope = {0.01, 0, 0.04}});
    c.add(Tone{.start = 0.17,
               .length = 0.22,
               .freq = 950,
               .endFreq = 420,
               .timbre = softTimbre(),
               .envelope = {0.03, 0.2, 0.05}});
    c.add(Noise{.length = 0.2,
                .cutoff = 1200,
                .endCutoff = 4000,
                .resonance = 1.4,
                .gain = 0.12,
                .envelope = {0.03, 0, 0.05}});
    c.add(Noise{.start = 0.17,
                .length = 0.22,
                .cutoff = 4000,
                .endCutoff = 1200,
                .resonance = 1.4,
                .gain = 0.12,
                .envelope = {0.03, 0.2, 0.05}});
}

// Two cards dealt at you: two snaps, each with a plucked note, the second a fifth higher.
void drawTwo(Clip& c) {
    const std::array<int, 2> notes{A4, E5};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double at = 0.13 * double(i);
        cardSnap(c, at, 0.8);
        c.add(note(at, 0.2, notes[i], malletTimbre(), {0.002, 0.08, 0.05}, 0.6));
    }
}

// A colour change: a shimmering whole-tone run, all notes left ringing, over a soft pad.
void wildcard(Clip& c) {
    const std::array<int, 6> run{C6, D6, E6, Fs6, Gs6, As6};
    const Timbre glassy{{1, 1, 1}, {2, 0.3, 2}, {3, 0.15, 3}};
    for (std::size_t i = 0; i < run.size(); ++i) {
        const double at = 0.035 * double(i);
        Tone t = note(at, 0.75 - at, run[i], glassy, {0.002, 0.18, 0.15}, 0.8);
        t.vibratoHz = 6;
        t.vibratoDepth = 0.006;
        c.add(t);
    }
    c.add(note(0.0, 0.75, C5, softTimbre(), {0.05, 0.4, 0.2}, 0.3));
}

// The last-card call: a small horn going "ta-ta-taaa" up to C, with a chime on the long note.
void zento(Clip& c) {
    const Envelope shortNote{0.01, 0.15, 0.03};
    c.add(note(0.00, 0.10, G4, brassTimbre(), shortNote));
    c.add(note(0.11, 0.10, G4, brassTimbre(), shortNote));
    Tone held = note(0.22, 0.58, C5, brassTimbre(), {0.01, 0, 0.15});
    held.vibratoHz = 5.5;
    held.vibratoDepth = 0.005;
    c.add(held);
    c.add(note(0.22, 0.6, C6, bellTimbre(), {0.003, 0.3, 0.2}, 0.35));
    c.add(note(0.22, 0.6, E6, bellTimbre(), {0.003, 0.3, 0.2}, 0.25));
}

struct Recipe {
    const char* id;
    double seconds;
    double peakDb;  // how loud the clip's loudest moment is: UI sounds sit lower than fanfares
    void (*compose)(Clip&);
};

constexpr std::array kRecipes{
    Recipe{"place_card", 0.14, -5, placeCard},
    Recipe{"hit", 0.25, -4, hit},
    Recipe{"add_cards", 0.42, -6, addCards},
    Recipe{"win", 1.35, -4, win},
    Recipe{"lost", 1.32, -7, lost},
    Recipe{"click", 0.05, -8, click},
    Recipe{"player_joined", 0.44, -6, playerJoined},
    Recipe{"player_turn", 1.0, -7, playerTurn},
    Recipe{"tick", 1.0, -12, tick},
    Recipe{"chat", 0.24, -6, chat},
    Recipe{"coin_collect", 0.62, -5, coinCollect},
    Recipe{"player_left", 0.44, -6, playerLeft},
    Recipe{"gameover", 1.5, -4, gameOver},
    Recipe{"skip", 0.3, -5, skip},
    Recipe{"wildcard", 0.76, -5, wildcard},
    Recipe{"reverse", 0.4, -7, reverse},
    Recipe{"draw_two", 0.36, -5, drawTwo},
    Recipe{"zento", 0.82, -3.5, zento},
};

}  // namespace

void registerGameSounds(sdl::SoundBook& book) {
    for (const Recipe& r : kRecipes) book.add({r.id, r.seconds, r.peakDb, r.compose});
}

}  // namespace zc::content
