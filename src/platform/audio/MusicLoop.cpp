// The background tune: 8 bars at 120 beats a minute in C major, drums,
// bouncing octave bass, off-beat chord stabs and a plucked lead with an echo.
// Everything that rings past the end is wrapped to the start, so the loop
// sounds as if it had always been playing.
#include "platform/audio/Generators.h"
#include "platform/audio/SynthKit.h"

#include <cmath>

namespace platform::synth {
namespace {

constexpr double kEighth = 0.25;  // seconds at 120 beats a minute
constexpr int kEighthsPerBar = 8;

struct Chord {
    int root;      ///< bass note (MIDI)
    int notes[3];  ///< stab voicing (MIDI)
};
constexpr Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {57, 60, 64}}, kF{41, {57, 60, 65}};
// One chord per half bar: C G Am F | C G F-G C.
constexpr const Chord* kChords[16] = {&kC, &kC, &kG, &kG, &kAm, &kAm, &kF, &kF,
                                      &kC, &kC, &kG, &kG, &kF, &kG, &kC, &kC};

struct Note {
    int midi;  ///< 0 rests
    int eighths;
};
constexpr Note kMelody[] = {
    {76, 1}, {79, 1}, {84, 2}, {79, 1}, {76, 1}, {79, 2},  // C
    {74, 1}, {79, 1}, {83, 2}, {81, 1}, {79, 1}, {74, 2},  // G
    {72, 1}, {76, 1}, {81, 2}, {79, 1}, {76, 1}, {72, 2},  // Am
    {77, 2}, {76, 1}, {74, 1}, {72, 2}, {74, 2},           // F
    {76, 1}, {79, 1}, {84, 2}, {83, 1}, {84, 1}, {86, 2},  // C
    {83, 2}, {79, 2}, {81, 1}, {79, 1}, {74, 2},           // G
    {77, 1}, {81, 1}, {84, 2}, {83, 2}, {79, 2},           // F G
    {84, 3}, {79, 1}, {76, 2}, {0, 2},                     // C
};

void AddKick(std::span<float> out, double start) {
    double phase = 0.0;
    const std::size_t first = SampleOf(start);
    for (std::size_t i = 0; i < SampleOf(0.25); ++i) {
        const double t = TimeOf(i);
        phase += kTwoPi * (50.0 + 110.0 * std::exp(-t / 0.03)) / kRate;
        AddAt(out, first + i, static_cast<float>(0.9 * std::exp(-t / 0.09) * std::sin(phase)), true);
    }
}

/// Band-passed noise burst: snare (low, long) or hi-hat (high, short).
void AddNoiseHit(std::span<float> out, double start, double hz, double q, double decay, float amp, Noise& noise) {
    Svf filter;
    const std::size_t first = SampleOf(start);
    for (std::size_t i = 0; i < SampleOf(decay * 6.0); ++i) {
        const double env = std::min(1.0, TimeOf(i) / 0.001) * std::exp(-TimeOf(i) / decay);
        AddAt(out, first + i, static_cast<float>(amp * env) * filter.Step(noise.Next(), hz, q).band, true);
    }
}

}  // namespace

void MusicLoop(std::span<float> out, int) {
    Noise noise(4242u);
    const int eighths = static_cast<int>(std::lround(TimeOf(out.size()) / kEighth));
    for (int e = 0; e < eighths; ++e) {
        const double t = e * kEighth;
        const Chord& chord = *kChords[(e / (kEighthsPerBar / 2)) % 16];
        if (e % 4 == 0) AddKick(out, t);
        if (e % 4 == 2) {
            AddNoiseHit(out, t, 1800.0, 0.9, 0.06, 0.45f, noise);
            AddTone(out, {.start = t, .length = 0.12, .hz = 190.0, .amp = 0.25f, .decay = 0.04}, true);
        }
        AddNoiseHit(out, t, 7500.0, 1.2, 0.015, e % 2 ? 0.22f : 0.12f, noise);  // off-beats accented
        const int bass = chord.root + (e % 2 ? 12 : 0);
        AddTone(out, {.start = t, .length = 0.22, .hz = NoteHz(bass), .amp = 0.45f, .decay = 0.18, .release = 0.04,
                      .harmonics = kHorn},
                true);
        if (e % 2 == 1) {
            for (const int note : chord.notes) {
                AddTone(out, {.start = t, .length = 0.13, .hz = NoteHz(note), .amp = 0.09f, .decay = 0.08,
                              .harmonics = kSoftSquare},
                        true);
            }
        }
    }

    double t = 0.0;
    for (const Note& note : kMelody) {
        const double length = note.eighths * kEighth;
        if (note.midi != 0) {
            Tone lead{.start = t, .length = length, .hz = NoteHz(note.midi), .amp = 0.3f, .decay = 0.35,
                      .release = 0.05, .harmonics = kPluck};
            AddTone(out, lead, true);
            lead.start += 3 * kEighth;  // dotted-quarter echo
            lead.amp *= 0.3f;
            AddTone(out, lead, true);
        }
        t += length;
    }
}

}  // namespace platform::synth
