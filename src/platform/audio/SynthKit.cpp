/*
 * Renders one note by summing weighted harmonics sample by sample and mixing them into the clip. A
 * unit phasor carries the note's phase, and repeated rotation by it yields every harmonic. Steady
 * notes advance that phasor by a fixed turn, while gliding or wavering ones rebuild it from an
 * accumulated phase.
 */
#include "platform/audio/SynthKit.h"

#include <algorithm>

namespace platform::synth {

void AddTone(std::span<float> out, const Tone& tone, bool wrap) {
    const std::size_t first = SampleOf(tone.start);
    const std::size_t count = SampleOf(tone.length);
    const bool bends = tone.glideSemitones != 0.0 || tone.vibratoSemitones != 0.0;
    // Multiplying by this each sample gives e^(-t / decay) without an exp per sample; 1.0 holds
    // the level.
    const double decayStep = tone.decay > 0.0 ? std::exp(-1.0 / (tone.decay * kRate)) : 1.0;
    // A steady pitch turns its phasor by a fixed step: no sine a sample.
    const double turnRe = std::cos(kTwoPi * tone.hz / kRate), turnIm = std::sin(kTwoPi * tone.hz / kRate);
    double decay = 1.0;
    double phase = 0.0;
    double stepRe = 1.0, stepIm = 0.0;  // e^(i phase)
    for (std::size_t i = 0; i < count; ++i) {
        const double t = TimeOf(i);
        double hz = tone.hz;
        if (bends) {
            hz *= std::exp2((tone.glideSemitones * t / tone.length +
                             tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * t)) / 12.0);
            stepRe = std::cos(phase);
            stepIm = std::sin(phase);
        }
        // sin(n * phase) by repeated rotation: no sine per harmonic.
        double re = 1.0, im = 0.0, sum = 0.0;
        for (std::size_t h = 0; h < tone.harmonics.size(); ++h) {
            if (hz * static_cast<double>(h + 1) >= kRate * 0.45) break;  // would alias
            // The imaginary part below still needs the old real part, hence the temporary.
            const double nextRe = re * stepRe - im * stepIm;
            im = re * stepIm + im * stepRe;
            re = nextRe;
            sum += tone.harmonics[h] * im;
        }
        if (bends) {
            phase = std::fmod(phase + kTwoPi * hz / kRate, kTwoPi);
        } else {
            const double nextRe = stepRe * turnRe - stepIm * turnIm;
            stepIm = stepRe * turnIm + stepIm * turnRe;
            stepRe = nextRe;
        }
        // The release factor stays at 1 until the last stretch: with length 0.2 and release 0.02
        // it is 0.5 at t = 0.19.
        const double env = decay * std::min(1.0, t / tone.attack) * std::clamp((tone.length - t) / tone.release, 0.0, 1.0);
        decay *= decayStep;
        AddAt(out, first + i, static_cast<float>(tone.amp * env * sum), wrap);
    }
}

}  // namespace platform::synth
