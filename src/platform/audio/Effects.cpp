// Short effects: UI tick, coin, passenger pop, level-up, game over, run
// complete, gear change and boost.
#include "platform/audio/Generators.h"
#include "platform/audio/SynthKit.h"

#include <cmath>

namespace platform::synth {
namespace {

/// Noise through a band-pass that moves from `fromHz` to `toHz` (exponential),
/// under a rise-and-fall envelope: a whoosh.
void AddWhoosh(std::span<float> out, double start, double length, double fromHz, double toHz, float amp,
               std::uint32_t seed) {
    Noise noise(seed);
    Svf filter;
    const std::size_t first = SampleOf(start);
    const std::size_t count = SampleOf(length);
    // Adds to what the buffer already holds, so layers mix; whatever would run past the end of the
    // clip is dropped.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(count);
        // Equal times cover equal pitch ratios: from 500 to 2600 Hz the midpoint is about 1140 Hz,
        // not 1550. Both ends must be above zero.
        const double hz = fromHz * std::pow(toHz / fromHz, x);
        // The squared sine meets zero smoothly at both ends, which avoids clicks; the last factor
        // falls from 1 to 0.6 and pulls the peak a little before the middle.
        const double env = std::sin(kPi * x) * std::sin(kPi * x) * (1.0 - 0.4 * x);
        out[first + i] += static_cast<float>(amp * env) * filter.Step(noise.Next(), hz, 1.6).band;
    }
}

/// A burst of band-passed noise that dies away in about `decay` seconds: a metallic tick.
void AddTick(std::span<float> out, double start, double hz, double decay, float amp, std::uint32_t seed) {
    Noise noise(seed);
    Svf filter;
    const std::size_t first = SampleOf(start);
    // After six decay times the envelope is down to e^-6, about 0.0025, so the cut goes unheard. A
    // decay of 0.002 renders 0.012 s.
    const std::size_t count = SampleOf(decay * 6.0);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double env = std::exp(-TimeOf(i) / decay);
        // The pitch stays fixed here, so the filter tunes itself on the first step only, unlike in
        // the whoosh.
        out[first + i] += static_cast<float>(amp * env) * filter.Step(noise.Next(), hz, 2.0).band;
    }
}

}  // namespace

void Click(std::span<float> out, int) {
    // Designated fields must keep their order in Tone or this does not compile; those left out
    // take Tone's defaults.
    AddTone(out, {.length = 0.1, .hz = 1900.0, .amp = 0.6f, .decay = 0.012, .attack = 0.001, .harmonics = kPluck});
    AddTone(out, {.length = 0.1, .hz = 950.0, .amp = 0.4f, .decay = 0.02, .attack = 0.001});
    AddTick(out, 0.0, 4000.0, 0.002, 0.5f, 11u);
}

void Coin(std::span<float> out, int) {
    // The classic two-step chime: B5 cut short by a ringing E6.
    AddTone(out, {.length = 0.09, .hz = NoteHz(83), .amp = 0.5f, .release = 0.01, .harmonics = kSoftSquare});
    // The first note lasts 0.09 s with a 0.01 s release, so it starts to fade exactly as this one
    // enters at 0.08 s.
    AddTone(out, {.start = 0.08, .length = 0.7, .hz = NoteHz(88), .amp = 0.5f, .decay = 0.22, .release = 0.1,
                  .harmonics = kSoftSquare});
    AddTone(out, {.start = 0.08, .length = 0.5, .hz = NoteHz(100), .amp = 0.12f, .decay = 0.08});
}

void AddPassenger(std::span<float> out, int) {
    // Two rising blips, a cheerful "bloop".
    AddTone(out, {.length = 0.12, .hz = 620.0, .amp = 0.6f, .decay = 0.06, .glideSemitones = 7.0, .harmonics = kPluck});
    // Seven semitones multiply the pitch by about 1.5: the first blip heads for 929 Hz, and this
    // one picks up there and climbs to about 1393 Hz.
    AddTone(out, {.start = 0.09, .length = 0.24, .hz = 930.0, .amp = 0.6f, .decay = 0.07, .glideSemitones = 7.0,
                  .harmonics = kPluck});
}

void LevelUp(std::span<float> out, int) {
    constexpr double kArpeggio[] = {72, 76, 79, 84, 88, 91};
    // The bound must match the number of notes in the table. Notes enter every 0.085 s but last
    // 0.26 s, so neighbours overlap.
    for (int i = 0; i < 6; ++i) {
        AddTone(out, {.start = 0.085 * i, .length = 0.26, .hz = NoteHz(kArpeggio[i]), .amp = 0.35f, .decay = 0.12,
                      .harmonics = kSoftSquare});
    }
    // The arpeggio's top three notes return as a held chord, entering before its last note ends at
    // 0.685 s and ringing until 1.4 s.
    for (const double note : {84.0, 88.0, 91.0}) {
        AddTone(out, {.start = 0.55, .length = 0.85, .hz = NoteHz(note), .amp = 0.25f, .decay = 0.45, .attack = 0.01,
                      .release = 0.15, .vibratoHz = 6.0, .vibratoSemitones = 0.12, .harmonics = kPluck});
    }
    AddTone(out, {.start = 0.55, .length = 0.7, .hz = NoteHz(103), .amp = 0.08f, .decay = 0.2});
}

void GameOver(std::span<float> out, int) {
    // Three falling steps, then a long sagging note: the sad trombone.
    constexpr double kSteps[] = {67, 66, 65};
    // Notes of 0.3 s every 0.32 s leave a short gap between steps; the long note at 3 * 0.32 =
    // 0.96 s keeps the beat.
    for (int i = 0; i < 3; ++i) {
        AddTone(out, {.start = 0.32 * i, .length = 0.3, .hz = NoteHz(kSteps[i]), .amp = 0.5f, .decay = 0.5,
                      .attack = 0.02, .release = 0.05, .glideSemitones = -0.4, .harmonics = kHorn});
    }
    AddTone(out, {.start = 0.96, .length = 0.84, .hz = NoteHz(64), .amp = 0.55f, .decay = 0.7, .attack = 0.02,
                  .release = 0.25, .glideSemitones = -2.0, .vibratoHz = 5.0, .vibratoSemitones = 0.3,
                  .harmonics = kHorn});
}

void Complete(std::span<float> out, int) {
    struct Note {
        double start, length, midi;
    };
    constexpr Note kFanfare[] = {{0.0, 0.14, 67}, {0.15, 0.14, 72}, {0.3, 0.14, 76},
                                 {0.45, 0.28, 79}, {0.75, 0.14, 76}, {0.9, 1.3, 79}};
    for (const Note& n : kFanfare) {
        // With the decay equal to the length, each note has sunk to about 0.37 by its end,
        // whatever its duration. A vibrato rate of 0 keeps the sine at zero, so only the 1.3 s
        // note wavers.
        AddTone(out, {.start = n.start, .length = n.length, .hz = NoteHz(n.midi), .amp = 0.4f, .decay = n.length,
                      .attack = 0.012, .release = 0.04, .vibratoHz = n.length > 1.0 ? 5.5 : 0.0,
                      .vibratoSemitones = 0.1, .harmonics = kBrass});
    }
    for (const double note : {60.0, 72.0, 76.0}) {  // the closing C major chord under the last note
        AddTone(out, {.start = 0.9, .length = 1.3, .hz = NoteHz(note), .amp = 0.2f, .decay = 0.9, .attack = 0.015,
                      .release = 0.2, .harmonics = kBrass});
    }
    AddTone(out, {.start = 0.9, .length = 0.9, .hz = NoteHz(103), .amp = 0.07f, .decay = 0.25});
}

void GearChange(std::span<float> out, int) {
    // "Ka-chunk": the lever's click, the gears' thump, then the air rushing.
    AddTick(out, 0.0, 3200.0, 0.006, 0.6f, 21u);
    // Falls nine semitones, from 120 to about 71 Hz, which makes it a thump rather than a note.
    AddTone(out, {.start = 0.004, .length = 0.14, .hz = 120.0, .amp = 0.9f, .decay = 0.04, .attack = 0.002,
                  .glideSemitones = -9.0, .harmonics = kHorn});
    AddTick(out, 0.055, 1800.0, 0.01, 0.35f, 22u);
    AddWhoosh(out, 0.04, 0.34, 500.0, 2600.0, 1.4f, 23u);
}

void Boost(std::span<float> out, int) {
    AddWhoosh(out, 0.0, 1.15, 300.0, 4500.0, 0.8f, 31u);
    // No decay is set, so the level holds between the slow attack and the release while the pitch
    // climbs 19 semitones, from 180 to about 540 Hz.
    AddTone(out, {.length = 1.1, .hz = 180.0, .amp = 0.2f, .attack = 0.15, .release = 0.3, .glideSemitones = 19.0,
                  .harmonics = kBrass});
}

}  // namespace platform::synth
