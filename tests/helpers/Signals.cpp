/*
 * Builds the test signals in double precision and rounds each sample to float once. Every
 * generator takes a sample count, clamps negatives to an empty buffer and returns a fresh vector,
 * so no call depends on another. pluckedPhrase and noteBursts work as a pair: one lays out note
 * positions and the other renders them. lowPassedNoise is built on whiteNoise.
 */
#include "helpers/Signals.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <random>

namespace wobbleton::test
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
}

Signal sine (double frequencyHz, double sampleRate, double amplitude, int numSamples, double phaseRadians)
{
    // A negative numSamples gives an empty buffer rather than a huge size_t allocation.
    Signal out ((size_t) std::max (numSamples, 0));
    const double w = twoPi * frequencyHz / sampleRate;
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = (float) (amplitude * std::sin (w * (double) n + phaseRadians));
    return out;
}

Signal fmSine (double carrierHz, double deviationHz, double modulationHz, double sampleRate,
               double amplitude, int numSamples)
{
    // phase(t) = 2π fc t + (Δf / fm) sin(2π fm t), whose derivative / 2π is fc + Δf cos(2π fm t).
    Signal out ((size_t) std::max (numSamples, 0));
    // With modulationHz of zero the index is zero, so the result is the plain carrier sine.
    const double index = modulationHz > 0.0 ? deviationHz / modulationHz : 0.0;
    for (size_t n = 0; n < out.size(); ++n)
    {
        const double t = (double) n / sampleRate;
        out[n] = (float) (amplitude * std::sin (twoPi * carrierHz * t + index * std::sin (twoPi * modulationHz * t)));
    }
    return out;
}

Signal pluckedPhrase (const std::vector<PluckedNote>& notes, double sampleRate, int numSamples)
{
    Signal out ((size_t) std::max (numSamples, 0), 0.0f);
    // Two milliseconds in whole samples, at least one: 0.002 × 44100 = 88.2 rounds to 88.
    const int fadeLength = std::max (1, samplesFor (0.002, sampleRate));

    for (const auto& note : notes)
    {
        const double w = twoPi * note.frequencyHz / sampleRate;
        // Notes that run past the buffer are cut at its end, and a negative onset starts the loop
        // at sample 0.
        const int end = std::min (note.onset + note.length, numSamples);
        for (int n = std::max (note.onset, 0); n < end; ++n)
        {
            const int k = n - note.onset;
            // Time in the exponential counts from the onset, so a note cut at the start still
            // decays as if it began there.
            double envelope = note.amplitude * std::exp (-(double) k / (note.decaySeconds * sampleRate));
            const int left = note.length - k;
            if (left <= fadeLength)
                envelope *= 0.5 - 0.5 * std::cos (3.14159265358979323846 * (double) (left - 1) / (double) fadeLength);
            out[(size_t) n] += (float) (envelope * std::cos (w * (double) k));
        }
    }
    return out;
}

std::vector<PluckedNote> noteBursts (int firstOnset, int noteLength, int gapLength, int count,
                                     double frequencyHz, double amplitude, double decaySeconds)
{
    std::vector<PluckedNote> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back ({ firstOnset + i * (noteLength + gapLength), noteLength, frequencyHz, amplitude, decaySeconds });
    return notes;
}

Signal step (int numSamples, int stepAt, float before, float after)
{
    Signal out ((size_t) std::max (numSamples, 0));
    for (int n = 0; n < numSamples; ++n)
        out[(size_t) n] = n < stepAt ? before : after;
    return out;
}

Signal impulse (int numSamples, int position, float amplitude)
{
    Signal out ((size_t) std::max (numSamples, 0), 0.0f);
    if (position >= 0 && position < numSamples)
        out[(size_t) position] = amplitude;
    return out;
}

std::vector<int> evenlySpaced (int first, int last, int spacing)
{
    assert (spacing > 0);
    std::vector<int> positions;
    // When first is greater than last, the list is empty.
    for (int n = first; n <= last; n += spacing)
        positions.push_back (n);
    return positions;
}

Signal impulses (int numSamples, const std::vector<int>& positions, float amplitude, bool alternateSign)
{
    Signal out ((size_t) std::max (numSamples, 0), 0.0f);
    float sign = 1.0f;
    for (int position : positions)
    {
        if (position >= 0 && position < numSamples)
            out[(size_t) position] += sign * amplitude;
        // The sign alternates for every listed position, even for one that falls outside the
        // buffer and is skipped.
        if (alternateSign)
            sign = -sign;
    }
    return out;
}

Signal clicks (int numSamples, const std::vector<int>& centres, float amplitude, int width, bool alternateSign)
{
    Signal out ((size_t) std::max (numSamples, 0), 0.0f);
    // An even width rounds down to the next odd one: width 8 gives half 4 and nine samples.
    const int half = width / 2;
    float sign = 1.0f;
    for (int centre : centres)
    {
        for (int k = -half; k <= half; ++k)
        {
            const int n = centre + k;
            // The denominator 2·half + 2 puts the sin² peak of 1 at k = 0 and keeps both end
            // samples above zero; with half 4, k = ±4 gives sin²(π/10) ≈ 0.095.
            const double s = std::sin (3.14159265358979323846 * (double) (k + half + 1) / (double) (2 * half + 2));
            if (n >= 0 && n < numSamples)
                out[(size_t) n] += sign * (float) ((double) amplitude * s * s);
        }
        if (alternateSign)
            sign = -sign;
    }
    return out;
}

Signal whiteNoise (int numSamples, double rms, std::uint32_t seed)
{
    std::mt19937 generator (seed);
    std::normal_distribution<double> gaussian (0.0, rms);
    Signal out ((size_t) std::max (numSamples, 0));
    for (auto& s : out)
        s = (float) gaussian (generator);
    return out;
}

Signal lowPassedNoise (int numSamples, double sampleRate, double cutoffHz, double rms, std::uint32_t seed)
{
    // The noise is generated at unit RMS and scaled only after filtering.
    const Signal white = whiteNoise (numSamples, 1.0, seed);
    // Two identical one-pole sections in series, each with unity gain at DC.
    const double a = std::exp (-twoPi * cutoffHz / sampleRate);
    std::vector<double> filtered (white.size());
    double y1 = 0.0, y2 = 0.0;
    for (size_t n = 0; n < white.size(); ++n)
    {
        y1 = (1.0 - a) * (double) white[n] + a * y1;
        y2 = (1.0 - a) * y1 + a * y2;
        filtered[n] = y2;
    }
    double sum = 0.0;
    for (double v : filtered)
        sum += v * v;
    // The scale comes from the measured RMS of this very buffer, so the output meets rms to float
    // rounding; empty or all-zero input gives scale 0 instead of dividing by zero.
    const double scale = sum > 0.0 ? rms / std::sqrt (sum / (double) filtered.size()) : 0.0;
    Signal out (filtered.size());
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = (float) (filtered[n] * scale);
    return out;
}

Signal mixed (const Signal& a, const Signal& b, float gain)
{
    // The result has a's length, and only the samples both buffers share are summed.
    Signal out = a;
    for (size_t n = 0; n < std::min (a.size(), b.size()); ++n)
        out[n] += gain * b[n];
    return out;
}

Signal difference (const Signal& a, const Signal& b)
{
    assert (a.size() == b.size());
    Signal out (a.size());
    for (size_t n = 0; n < a.size(); ++n)
        out[n] = a[n] - b[n];
    return out;
}

int samplesFor (double seconds, double sampleRate)
{
    // std::lround rounds halfway cases away from zero.
    return (int) std::lround (seconds * sampleRate);
}
} // namespace wobbleton::test
