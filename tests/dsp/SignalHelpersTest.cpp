// Proves that the test helpers can be trusted: the generators make what they say, the render helper
// hands a module every sample once and in order, and the meters read known signals within the
// accuracy their headers state.

#include "helpers/Measure.h"
#include "helpers/PitchMeter.h"
#include "helpers/Render.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wobbleton::test;

namespace
{
constexpr double pi = 3.14159265358979323846;

/** Reference system for the delay meters: a delay of delaySamples(n) read with linear interpolation
    (the same kind of line as the engine's, written independently here). */
template <typename DelayFn>
Signal delayedByLinearInterpolation (const Signal& x, DelayFn delaySamples)
{
    Signal y (x.size(), 0.0f);
    for (int m = 0; m < (int) x.size(); ++m)
    {
        const double position = (double) m - delaySamples (m);
        const int i = (int) std::floor (position);
        const double f = position - (double) i;
        const double a = (i >= 0 && i < (int) x.size()) ? (double) x[(size_t) i] : 0.0;
        const double b = (i + 1 >= 0 && i + 1 < (int) x.size()) ? (double) x[(size_t) i + 1] : 0.0;
        y[(size_t) m] = (float) ((1.0 - f) * a + f * b);
    }
    return y;
}

/** Adds its running count of samples to each sample: any reordering, gap or repetition of samples
    between blocks changes the output. */
struct CountingModule
{
    float count = 0.0f;
    std::vector<int> blockSizes;

    void processMono (float* x, int n)
    {
        blockSizes.push_back (n);
        for (int i = 0; i < n; ++i)
            x[i] += count++;
    }

    void processStereo (float* l, float* r, int n)
    {
        blockSizes.push_back (n);
        for (int i = 0; i < n; ++i)
        {
            l[i] += count;
            r[i] -= count++;
        }
    }
};
} // namespace

TEST (SignalHelpers, GeneratorsHaveTheirStatedLevelsAndOnsets)
{
    const double fs = 48000.0;
    const auto tone = sine (1000.0, fs, 0.5, 48000);
    EXPECT_NEAR (rms (tone), 0.5 / std::sqrt (2.0), 1e-6);
    EXPECT_NEAR (peak (tone), 0.5, 1e-6);

    // Two plucks with a gap: silent before, between and after, a hard attack on the onset sample.
    const auto notes = noteBursts (1000, 4800, 2400, 2, 441.0, 0.5, 1.0);
    ASSERT_EQ (notes[1].onset, 1000 + 4800 + 2400);
    const auto phrase = pluckedPhrase (notes, fs, 20000);
    EXPECT_EQ (peak (phrase, 0, 1000), 0.0);
    EXPECT_FLOAT_EQ (phrase[1000], 0.5f);
    EXPECT_EQ (peak (phrase, 1000 + 4800, notes[1].onset), 0.0);
    EXPECT_FLOAT_EQ (phrase[(size_t) notes[1].onset], 0.5f);
    EXPECT_EQ (peak (phrase, notes[1].onset + 4800), 0.0);
    EXPECT_LT (std::abs (phrase[1000 + 4799]), 1e-3f);      // faded out, no step at the end

    const auto train = impulses (100, evenlySpaced (10, 90, 20), 0.25f);
    EXPECT_FLOAT_EQ (train[10], 0.25f);
    EXPECT_FLOAT_EQ (train[30], -0.25f);
    EXPECT_FLOAT_EQ (train[90], 0.25f);
    EXPECT_NEAR (rms (train), std::sqrt (5 * 0.0625 / 100.0), 1e-7);

    const auto s = step (10, 4, -1.0f, 2.0f);
    EXPECT_EQ (s[3], -1.0f);
    EXPECT_EQ (s[4], 2.0f);
}

TEST (SignalHelpers, RenderHandsEverySampleOverOnceInOrder)
{
    const std::vector<std::vector<int>> patterns { { 512 }, irregularBlocks, { 1 }, { 4096 } };
    for (const auto& pattern : patterns)
    {
        SCOPED_TRACE (::testing::Message() << "first block size " << pattern.front());
        const int n = 3000;

        CountingModule mono;
        int hookCalls = 0, nextStart = 0;
        const auto out = renderMono (mono, Signal ((size_t) n, 0.0f), pattern, [&] (const Block& b) {
            EXPECT_EQ (b.start, nextStart);
            nextStart += b.size;
            ++hookCalls;
        });
        EXPECT_EQ (nextStart, n);
        EXPECT_EQ (hookCalls, (int) mono.blockSizes.size());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (out[(size_t) i], (float) i);
        EXPECT_EQ (mono.blockSizes.front(), std::min (pattern.front(), n));

        CountingModule stereo;
        const auto both = renderStereo (stereo, Signal ((size_t) n, 0.0f), Signal ((size_t) n, 0.0f), pattern);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ (both.left[(size_t) i], (float) i);
            ASSERT_EQ (both.right[(size_t) i], -(float) i);
        }
    }
}

TEST (SignalHelpers, PitchMeterReadsSteadySines)
{
    struct Case { double frequency, sampleRate; };
    for (const auto c : { Case { 100.0, 44100.0 }, Case { 441.0, 44100.0 }, Case { 1000.0, 44100.0 },
                          Case { 1000.0, 96000.0 }, Case { 4000.0, 48000.0 }, Case { 1234.5, 32000.0 } })
    {
        SCOPED_TRACE (::testing::Message() << c.frequency << " Hz at " << c.sampleRate);
        const auto track = measurePitch (sine (c.frequency, c.sampleRate, 0.5, (int) c.sampleRate, 0.3), c.sampleRate);
        ASSERT_GT (track.size(), (size_t) (1.8 * c.frequency) - 4);
        EXPECT_LT (track.peakDeviation (c.frequency), 0.005);
    }
}

TEST (SignalHelpers, PitchMeterReadsFrequencyModulation)
{
    // Known FM: instantaneous frequency f0 + Δf cos(2π fm t), the shape a swept delay produces.
    struct Case { double carrier, deviation, rate, sampleRate; };
    for (const auto c : { Case { 1000.0, 12.566, 2.0, 44100.0 }, Case { 1000.0, 132.7, 6.5, 44100.0 },
                          Case { 441.0, 3.0, 5.0, 48000.0 }, Case { 1000.0, 31.4, 0.5, 96000.0 } })
    {
        SCOPED_TRACE (::testing::Message() << c.carrier << " Hz ± " << c.deviation << " at " << c.rate << " Hz");
        const auto track = measurePitch (fmSine (c.carrier, c.deviation, c.rate, c.sampleRate, 0.5, (int) (2.0 * c.sampleRate)),
                                         c.sampleRate);
        // The period average reads a deviation varying at fm low by sinc(fm / f0).
        const double x = pi * c.rate / c.carrier;
        const double expected = c.deviation * std::sin (x) / x;
        const double tolerance = 0.001 * c.deviation + 0.01;
        EXPECT_NEAR (track.maxDeviation (c.carrier), expected, tolerance);
        EXPECT_NEAR (track.minDeviation (c.carrier), -expected, tolerance);
        EXPECT_NEAR (track.meanDeviation (c.carrier), 0.0, 0.01 * c.deviation);

        // ... and follows it over time, not only at the extremes.
        for (const double t : { 0.1, 0.37, 0.81, 1.5 })
            EXPECT_NEAR (track.frequencyAt (t), c.carrier + expected * std::cos (2.0 * pi * c.rate * t), tolerance);
    }
}

TEST (SignalHelpersRobustness, PitchMeterIgnoresOffsetNoiseAndPauses)
{
    const double fs = 44100.0;
    // A 1 kHz sine with a DC offset of a fifth of its amplitude and noise 60 dB down, cut to digital
    // silence for 20 ms in the middle.
    auto x = mixed (sine (1000.0, fs, 0.5, 44100), whiteNoise (44100, 0.0005, 7));
    for (auto& s : x)
        s += 0.1f;
    const int pauseStart = 20000, pauseEnd = 20882;
    for (int n = pauseStart; n < pauseEnd; ++n)
        x[(size_t) n] = 0.0f;

    const auto track = measurePitch (x, fs);
    // Two estimates per cycle, none extra from the noise or the cut (a few lost at the pause).
    EXPECT_NEAR ((double) track.size(), 2.0 * (44100.0 - 882.0) / 44.1, 6.0);
    EXPECT_LT (track.peakDeviation (1000.0), 2.0);
    EXPECT_NEAR (track.meanFrequency(), 1000.0, 0.05);
    EXPECT_TRUE (track.between ((pauseStart - 22) / fs, (pauseEnd + 22) / fs).empty());
}

TEST (SignalHelpers, DelayEstimatorsFindKnownDelays)
{
    const double fs = 44100.0;
    for (const double delay : { 0.0, 176.0, 176.4, 1000.75 })
    {
        SCOPED_TRACE (::testing::Message() << "delay " << delay);
        const auto click = impulse (2000, 100);
        const auto clickOut = delayedByLinearInterpolation (click, [&] (int) { return delay; });
        EXPECT_NEAR (pulsePosition (clickOut, 0, 2000) - 100.0, delay, 1e-6);

        const auto noise = lowPassedNoise (8000, fs, 1000.0, 0.3, 11);
        const auto noiseOut = delayedByLinearInterpolation (noise, [&] (int) { return delay; });
        EXPECT_NEAR (crossCorrelationDelay (noise, noiseOut, 0, 1200, 1500, 8000), delay, 0.02);
    }
}

TEST (SignalHelpers, PulseDelayIgnoresTheBaselineStepOfADcBlocker)
{
    // A 10 Hz one-pole high-pass ahead of a 176.4-sample delay turns each click's area into a small
    // step of the baseline; the measured delay must not lean towards either side of it.
    const double fs = 32000.0;
    const int n = 16000;
    const auto centres = evenlySpaced (10, n - 400, 48);
    auto x = clicks (n, centres, 0.25f);
    const double a = std::exp (-2.0 * pi * 10.0 / fs);
    double lowPass = 0.0;
    for (auto& s : x)
    {
        lowPass = (1.0 - a) * (double) s + a * lowPass;
        s = (float) ((double) s - lowPass);
    }
    const auto track = pulseDelayTrack (delayedByLinearInterpolation (x, [] (int) { return 176.4; }), centres, 170.0, 180.0);
    ASSERT_EQ (track.size(), centres.size());
    EXPECT_NEAR (minValue (track), 176.4, 0.005);
    EXPECT_NEAR (maxValue (track), 176.4, 0.005);
}

TEST (SignalHelpers, PulseDelayTrackFollowsASweepingDelay)
{
    // 176.4 samples plus a raised-cosine sweep of up to 300 samples, fast enough to move the read
    // position by ±30 % per sample: the kind of track the vibrato produces.
    const double fs = 44100.0, rate = 14.0, sweep = 300.0;
    auto delayAt = [&] (double m) { return 176.4 + sweep * (0.5 + 0.5 * std::cos (2.0 * pi * rate * m / fs)); };
    ASSERT_NEAR (sweep * pi * rate / fs, 0.3, 0.01);

    const int n = 44100;
    const auto centres = evenlySpaced (10, n - 600, 48);
    const auto out = delayedByLinearInterpolation (clicks (n, centres, 0.1f), [&] (int m) { return delayAt (m); });
    const auto track = pulseDelayTrack (out, centres, 176.0, 176.4 + sweep + 1.0);

    ASSERT_EQ (track.size(), centres.size());
    double worst = 0.0;
    for (const auto& p : track)
        worst = std::max (worst, std::abs (p.value - delayAt (p.position)));
    EXPECT_LT (worst, 0.04);

    // The sweep's phase and level come back out of the track.
    const auto fit = fitSinusoid (track, rate / fs);
    EXPECT_NEAR (fit.offset, 176.4 + sweep / 2.0, 0.01);
    EXPECT_NEAR (fit.amplitude, sweep / 2.0, 0.01);
    EXPECT_NEAR (fit.phaseRadians, 0.0, 1e-4);
    const auto middle = crossings (track, 176.4 + sweep / 2.0);
    ASSERT_FALSE (middle.empty());
    EXPECT_EQ (middle.front().direction, -1);
    EXPECT_NEAR (middle.front().position, 0.25 * fs / rate, 0.5);
}
