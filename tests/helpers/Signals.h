#pragma once

// Test signal generators. Every generator returns a mono buffer of 32-bit floats, as a host hands
// them to the engine; the waveforms themselves are computed in double precision and rounded once.
// Sample positions are in samples from the start of the buffer, frequencies in Hz.

#include <cstdint>
#include <utility>
#include <vector>

namespace wobbleton::test
{
using Signal = std::vector<float>;

/** A sine amplitude × sin(2π f n / fs + phase). */
Signal sine (double frequencyHz, double sampleRate, double amplitude, int numSamples, double phaseRadians = 0.0);

/** A frequency-modulated sine whose instantaneous frequency is
    carrierHz + deviationHz × cos(2π modulationHz t): the reference for the pitch meter. */
Signal fmSine (double carrierHz, double deviationHz, double modulationHz, double sampleRate,
               double amplitude, int numSamples);

/** One plucked note: a cosine that starts at full amplitude on its onset sample (a hard attack that
    any onset detector sees on that very sample), decays exponentially and is faded out over its last
    two milliseconds so that its end is no onset of its own. */
struct PluckedNote
{
    int onset = 0;                 // first sample of the note
    int length = 0;                // samples, fade-out included
    double frequencyHz = 441.0;
    double amplitude = 0.5;
    double decaySeconds = 2.0;     // time constant of the exponential decay
};

/** Notes mixed into a buffer of numSamples; the rest is digital silence. */
Signal pluckedPhrase (const std::vector<PluckedNote>& notes, double sampleRate, int numSamples);

/** count equal notes of noteLength samples, each followed by gapLength samples of silence,
    starting at firstOnset. */
std::vector<PluckedNote> noteBursts (int firstOnset, int noteLength, int gapLength, int count,
                                     double frequencyHz, double amplitude = 0.5, double decaySeconds = 2.0);

/** before up to stepAt (exclusive), after from stepAt on. */
Signal step (int numSamples, int stepAt, float before = 0.0f, float after = 1.0f);

/** A single impulse of the given amplitude at position; zero elsewhere. */
Signal impulse (int numSamples, int position, float amplitude = 1.0f);

/** Positions first, first + spacing, ... up to and including last. */
std::vector<int> evenlySpaced (int first, int last, int spacing);

/** Impulses at the given positions. With alternateSign the signs take turns (+, −, +, ...), which
    keeps a dense train free of DC, so that a DC-blocking filter leaves no baseline under it. */
Signal impulses (int numSamples, const std::vector<int>& positions, float amplitude = 1.0f,
                 bool alternateSign = true);

/** Raised-cosine clicks of an odd width (samples), peak amplitude at each centre: short pulses
    smooth enough that their centroid survives fractional delays at any read speed, unlike single
    impulses, which a delay line that reads faster than real time may land on one sample only. */
Signal clicks (int numSamples, const std::vector<int>& centres, float amplitude = 1.0f, int width = 9,
               bool alternateSign = true);

/** Gaussian white noise of the given RMS, reproducible from seed. */
Signal whiteNoise (int numSamples, double rms, std::uint32_t seed);

/** White noise through a two-pole low-pass at cutoffHz, scaled to the given RMS. */
Signal lowPassedNoise (int numSamples, double sampleRate, double cutoffHz, double rms, std::uint32_t seed);

/** a + gain × b, sample by sample (b may be shorter). */
Signal mixed (const Signal& a, const Signal& b, float gain = 1.0f);

/** a − b, sample by sample (same length). */
Signal difference (const Signal& a, const Signal& b);

/** Seconds to whole samples, rounded to the nearest sample. */
int samplesFor (double seconds, double sampleRate);
} // namespace wobbleton::test
