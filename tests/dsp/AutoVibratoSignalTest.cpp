// Rendered-signal tests of the AutoVibrato sweep with the onset detectors off: the delay it applies,
// the pitch bend that follows from it, the stereo mirror, the output level and the glides of rate and
// depth. Delays are read from clicks sent through the module, pitch with the pitch meter.

#include "AutoVibratoRig.h"
#include "helpers/PitchMeter.h"

#include <gtest/gtest.h>

using namespace wobbleton::test;

namespace
{
constexpr double pi = 3.14159265358979323846;

/** The sweep the module is meant to make: 4 ms + depth × (0.5 + 0.5 cos(2π f t)), starting at its
    longest delay. */
double sweptDelayMs (double depthMs, double rateHz, double seconds)
{
    return centreDelayMs + depthMs * (0.5 + 0.5 * std::cos (2.0 * pi * rateHz * seconds));
}

/** LFO rate from a delay track: the mean spacing of its mid-level crossings is half a period. */
double sweepRateHz (const Track& delayMs, double centreMs, double sampleRate)
{
    const auto c = crossings (delayMs, centreMs);
    if (c.size() < 2)
        return 0.0;
    return 0.5 * (double) (c.size() - 1) / ((c.back().position - c.front().position) / sampleRate);
}

struct SweepCase
{
    double sampleRate;
    float rateValue;
    double rateHz;
    float depthValue;
    double depthMs;
};

const SweepCase sweepCases[] {
    { 44100.0, curve::half, 2.0, curve::half, 2.0 },
    { 48000.0, curve::threeQuarters, 6.5, curve::quarter, 0.5 },
    { 44100.0, curve::quarter, 0.5, curve::full, 20.0 },
    { 96000.0, curve::threeQuarters, 6.5, curve::threeQuarters, 6.5 },
};

Settings sweepSettings (const SweepCase& c)
{
    auto s = plainVibrato();
    s[AutoVibrato::rateFreq] = c.rateValue;
    s[AutoVibrato::depthAmount] = c.depthValue;
    return s;
}

int lengthForTwoCycles (const SweepCase& c) { return (int) (c.sampleRate * (2.0 / c.rateHz + 0.1)); }
} // namespace

TEST (AutoVibratoSweep, DelaySweepsFromTheCentreToCentrePlusDepthAtTheSetRate)
{
    for (const auto& c : sweepCases)
    {
        SCOPED_TRACE (::testing::Message() << c.rateHz << " Hz, " << c.depthMs << " ms at " << c.sampleRate << " Hz");
        HostedVibrato vibrato (c.sampleRate, sweepSettings (c));
        const int n = lengthForTwoCycles (c);
        const auto track = clickDelayMs (vibrato, n, probeCentres (0, n - msToSamples (30.0, c.sampleRate), 64));
        ASSERT_GT (track.size(), 100u);

        const double tolerance = 0.002;   // ms: 0.1 samples at 44.1 kHz
        EXPECT_NEAR (minValue (track), centreDelayMs, tolerance);
        EXPECT_NEAR (maxValue (track), centreDelayMs + c.depthMs, tolerance);
        // The oscillator's single-precision phase lets slow sweeps drift by about 0.1 %.
        EXPECT_NEAR (sweepRateHz (track, centreDelayMs + c.depthMs / 2.0, c.sampleRate), c.rateHz, 0.003 * c.rateHz);

        // The sweep starts at its longest delay (the oscillator starts at its peak) and has the
        // raised-cosine shape.
        for (const auto& p : slice (track, 0.0, 0.05 * c.sampleRate))
            ASSERT_NEAR (p.value, sweptDelayMs (c.depthMs, c.rateHz, p.position / c.sampleRate), tolerance);
        const auto fit = fitSinusoid (modulationOf (track, c.depthMs), c.rateHz / c.sampleRate);
        EXPECT_NEAR (fit.offset, 0.5, 0.002);
        EXPECT_NEAR (fit.amplitude, 0.5, 0.002);
        EXPECT_LT (fit.rmsError, 0.005);
    }
}

TEST (AutoVibratoSweep, PitchBendsByTheSlopeOfTheSweep)
{
    // A delay D(t) plays the input at f0 × (1 − D'(t)); for the raised-cosine sweep the peak
    // deviation is f0 × π × rate × depth, both ways, with no net change of pitch.
    const double f0 = 1000.0;
    for (const auto& c : sweepCases)
    {
        SCOPED_TRACE (::testing::Message() << c.rateHz << " Hz, " << c.depthMs << " ms at " << c.sampleRate << " Hz");
        HostedVibrato vibrato (c.sampleRate, sweepSettings (c));
        const auto out = vibrato.mono (sine (f0, c.sampleRate, 0.5, lengthForTwoCycles (c)));
        const auto track = measurePitch (out, c.sampleRate).between (0.05, 0.05 + 2.0 / c.rateHz);

        const double expected = f0 * pi * c.rateHz * c.depthMs * 0.001;
        const double tolerance = 0.01 * expected + 0.05;
        EXPECT_NEAR (track.maxDeviation (f0), expected, tolerance);
        EXPECT_NEAR (track.minDeviation (f0), -expected, tolerance);
        EXPECT_NEAR (track.meanDeviation (f0), 0.0, 0.002 * expected + 0.01);

        // From its start at the longest delay the delay shrinks: the pitch rises first, highest a
        // quarter period in and lowest three quarters in.
        EXPECT_NEAR (track.frequencyAt (1.25 / c.rateHz), f0 + expected, tolerance);
        EXPECT_NEAR (track.frequencyAt (1.75 / c.rateHz), f0 - expected, tolerance);
    }
}

TEST (AutoVibratoSweep, ZeroDepthLeavesOnlyTheCentreDelayAtTheSetLevel)
{
    struct Case
    {
        double sampleRate;
        double delaySamples;   // 4 ms
        float levelValue;
        double gain;
    };
    for (const auto c : { Case { 44100.0, 176.4, 0.5f, 1.0 }, Case { 48000.0, 192.0, 1.0f, 2.0 },
                          Case { 96000.0, 384.0, 0.25f, 0.5 }, Case { 44100.0, 176.4, 0.0f, 0.0 } })
    {
        SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz, level " << c.levelValue);
        auto s = plainVibrato();
        s[AutoVibrato::depthAmount] = curve::zero;
        s[AutoVibrato::level] = c.levelValue;

        const int n = (int) c.sampleRate;
        const auto centres = probeCentres (0, n / 2, 200);
        HostedVibrato clickRun (c.sampleRate, s);
        const auto out = clickRun.mono (clicks (n, centres, 0.25f));
        if (c.gain == 0.0)
        {
            EXPECT_EQ (peak (out), 0.0);
            continue;
        }
        const auto track = pulseDelayTrack (out, centres, 100.0, 500.0);
        ASSERT_EQ (track.size(), centres.size());
        EXPECT_NEAR (minValue (track), c.delaySamples, 0.03);
        EXPECT_NEAR (maxValue (track), c.delaySamples, 0.03);

        HostedVibrato toneRun (c.sampleRate, s);
        const auto tone = toneRun.mono (sine (1000.0, c.sampleRate, 0.5, n));
        EXPECT_NEAR (rms (tone, n / 2) / (0.5 / std::sqrt (2.0)), c.gain, 0.005 * c.gain);
    }
}

TEST (AutoVibratoStereo, RightChannelSweepsAgainstTheLeftWithStereoOn)
{
    struct Case
    {
        bool stereoOn;
        double sampleRate;
        float rateValue;
        double rateHz;
        float depthValue;
        double depthMs;
    };
    const double f0 = 1000.0;
    for (const auto c : { Case { true, 44100.0, curve::half, 2.0, curve::half, 2.0 },
                          Case { true, 48000.0, curve::threeQuarters, 6.5, curve::threeQuarters, 6.5 },
                          Case { false, 44100.0, curve::half, 2.0, curve::half, 2.0 } })
    {
        SCOPED_TRACE (::testing::Message() << (c.stereoOn ? "StereoOn, " : "StereoOn clear, ") << c.rateHz << " Hz");
        auto s = plainVibrato();
        s[AutoVibrato::stereoOn] = c.stereoOn ? 1.0f : 0.0f;
        s[AutoVibrato::rateFreq] = c.rateValue;
        s[AutoVibrato::depthAmount] = c.depthValue;
        const int n = (int) (c.sampleRate * (1.5 / c.rateHz + 0.1));

        // Delay: with StereoOn the two delays add up to twice the centre plus the depth at every
        // moment; without, the right channel follows the left.
        const auto centres = probeCentres (0, n - msToSamples (30.0, c.sampleRate), 64);
        const auto probe = clicks (n, centres, 0.25f);
        HostedVibrato clickRun (c.sampleRate, s);
        const auto out = clickRun.stereo (probe, probe);
        const double fs = c.sampleRate;
        const auto left = inMilliseconds (pulseDelayTrack (out.left, centres, 150.0, 0.03 * fs), fs);
        const auto right = inMilliseconds (pulseDelayTrack (out.right, centres, 150.0, 0.03 * fs), fs);
        ASSERT_EQ (left.size(), centres.size());
        ASSERT_EQ (right.size(), centres.size());
        double worst = 0.0;
        for (const auto& p : slice (right, left.front().position, left.back().position))
        {
            const double expected = c.stereoOn ? 2.0 * centreDelayMs + c.depthMs - valueAt (left, p.position)
                                               : valueAt (left, p.position);
            worst = std::max (worst, std::abs (p.value - expected));
        }
        EXPECT_LT (worst, 0.003);
        EXPECT_NEAR (minValue (right), centreDelayMs, 0.002);
        EXPECT_NEAR (maxValue (right), centreDelayMs + c.depthMs, 0.002);

        // Pitch: the right channel bends the other way.
        HostedVibrato toneRun (c.sampleRate, s);
        const auto tone = toneRun.stereo (sine (f0, fs, 0.5, n), sine (f0, fs, 0.5, n));
        const auto pitchLeft = measurePitch (tone.left, fs).between (0.05, 1.5 / c.rateHz);
        const auto pitchRight = measurePitch (tone.right, fs).between (0.05, 1.5 / c.rateHz);
        const double peakDeviation = f0 * pi * c.rateHz * c.depthMs * 0.001;
        EXPECT_NEAR (pitchRight.peakDeviation (f0), peakDeviation, 0.01 * peakDeviation + 0.05);
        double worstPitch = 0.0;
        for (const auto& p : pitchRight.points)
        {
            const double leftDeviation = pitchLeft.frequencyAt (p.timeSeconds) - f0;
            const double expected = c.stereoOn ? -leftDeviation : leftDeviation;
            worstPitch = std::max (worstPitch, std::abs (p.frequencyHz - f0 - expected));
        }
        EXPECT_LT (worstPitch, 0.01 * peakDeviation + 0.1);
    }
}

namespace
{
/** LFO phase in cycles read at sample n when the rate steps from r1 to r2 at sample `changeAt` and
    the step is spread over a linear glide of `glide` samples (glide 0: an instant change). The
    first glide step applies to the sample at changeAt. */
double glidedCycles (double n, double r1, double r2, double changeAt, double glide, double fs)
{
    double sum;   // in Hz × samples
    if (n <= changeAt)
        sum = n * r1;
    else if (glide <= 0.0)
        sum = changeAt * r1 + (n - changeAt) * r2;
    else if (n <= changeAt + glide)
    {
        const double k = n - changeAt;
        sum = n * r1 + (r2 - r1) / glide * k * (k + 1.0) / 2.0;
    }
    else
        sum = (changeAt + glide) * r1 + (r2 - r1) * (glide + 1.0) / 2.0 + (n - changeAt - glide) * r2;
    return sum / fs;
}

/** Largest phase error, in cycles, between a sweep's mid-level crossings (which lie at 0.25, 0.75,
    1.25, ... cycles) and a phase model. */
template <typename Model>
double worstPhaseError (const Track& delayMs, double midMs, Model cyclesAt)
{
    double worst = 0.0;
    const auto c = crossings (delayMs, midMs);
    for (size_t i = 0; i < c.size(); ++i)
        worst = std::max (worst, std::abs (wrappedCycles (cyclesAt (c[i].position), 0.25 + 0.5 * (double) i)));
    return c.empty() ? 1.0 : worst;
}
} // namespace

TEST (AutoVibratoGlides, RateChangeGlidesOverTheSampleRateClassLength)
{
    struct Case
    {
        double sampleRate;
        int glideLength;
    };
    for (const auto c : { Case { 32000.0, 1024 }, Case { 44100.0, 2048 }, Case { 96000.0, 4096 } })
    {
        SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz");
        const double fs = c.sampleRate;
        const int changeAt = 512 * (int) std::ceil (0.4 * fs / 512.0);
        const int n = changeAt + (int) (1.2 * fs);

        auto s = plainVibrato();
        s[AutoVibrato::depthAmount] = curve::quarter;   // 0.5 ms keeps the pitch bend small at 6.5 Hz
        HostedVibrato vibrato (fs, s);
        const auto track = clickDelayMs (vibrato, n, probeCentres (0, n - msToSamples (10.0, fs), 48),
                                         { parameterAt (changeAt, AutoVibrato::rateFreq, curve::threeQuarters) });

        auto errorFor = [&] (double glide) {
            return worstPhaseError (track, centreDelayMs + 0.25, [&] (double position) {
                return glidedCycles (position, 2.0, 6.5, changeAt, glide, fs);
            });
        };
        // From 2 Hz to 6.5 Hz; a glide of half or twice the length, or none, ends 0.03 to 0.1
        // cycles away.
        EXPECT_LT (errorFor (c.glideLength), 0.004);
        EXPECT_GT (errorFor (c.glideLength / 2), 0.02);
        EXPECT_GT (errorFor (c.glideLength * 2), 0.02);
        EXPECT_GT (errorFor (0.0), 0.02);
    }
}

TEST (AutoVibratoGlides, DepthChangeGlidesLinearlyOverTheSampleRateClassLength)
{
    struct Case
    {
        double sampleRate;
        int glideLength;
        float fromValue;
        double fromMs;
        float toValue;
        double toMs;
    };
    for (const auto c : { Case { 44100.0, 2048, curve::half, 2.0, curve::threeQuarters, 6.5 },
                          Case { 96000.0, 4096, curve::threeQuarters, 6.5, curve::quarter, 0.5 },
                          Case { 32000.0, 1024, curve::quarter, 0.5, curve::threeQuarters, 6.5 } })
    {
        SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz, " << c.fromMs << " to " << c.toMs << " ms");
        const double fs = c.sampleRate;
        // RateFreq 0 runs the oscillator at its 0.01 Hz floor: the sweep stays near its peak, so
        // the delay shows the depth itself.
        auto s = plainVibrato();
        s[AutoVibrato::rateFreq] = curve::zero;
        s[AutoVibrato::depthAmount] = c.fromValue;
        const int changeAt = 512 * 20;
        const int n = changeAt + 3 * c.glideLength;

        HostedVibrato vibrato (fs, s);
        const auto track = clickDelayMs (vibrato, n, probeCentres (0, n - msToSamples (15.0, fs), 48),
                                         { parameterAt (changeAt, AutoVibrato::depthAmount, c.toValue) });
        ASSERT_GT (track.size(), 100u);

        auto expectedMs = [&] (double position, double glide) {
            const double k = position - changeAt + 1.0;
            const double depth = k <= 0.0 ? c.fromMs
                               : (glide <= 0.0 || k >= glide) ? c.toMs
                                                              : c.fromMs + (c.toMs - c.fromMs) * k / glide;
            return sweptDelayMs (depth, 0.01, position / fs);
        };
        auto worstFor = [&] (double glide) {
            double worst = 0.0;
            for (const auto& p : track)
                worst = std::max (worst, std::abs (p.value - expectedMs (p.position, glide)));
            return worst;
        };
        EXPECT_LT (worstFor (c.glideLength), 0.003);
        EXPECT_GT (worstFor (c.glideLength * 1.25), 0.05);
        EXPECT_GT (worstFor (0.0), 0.5);
        EXPECT_NEAR (track.back().value, expectedMs (track.back().position, 0.0), 0.002);
    }
}
