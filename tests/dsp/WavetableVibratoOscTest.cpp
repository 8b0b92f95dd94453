#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/WavetableVibratoOsc.h"

namespace
{
    // An oscillator running at once (no glide) at the given increment in table entries per
    // sample: the frequency is chosen so that increment * sampleRate / 1024 is exact.
    WavetableVibratoOsc makeRunningOsc (float sampleRateHz, float frequencyHz)
    {
        WavetableVibratoOsc osc;
        osc.setSampleRate (sampleRateHz);
        osc.reset();
        osc.setFrequency (frequencyHz);
        osc.recalculate();
        osc.snapIncrement();
        return osc;
    }

    // The raised cosine 0.5 + 0.5 cos(2 pi n / 1024) read between whole entries, as the table is.
    double raisedCosineRead (double phase)
    {
        const auto entry = [] (double n) { return 0.5 + 0.5 * std::cos (2.0 * 3.141592653589793 * n / 1024.0); };
        const double i = std::floor (phase);
        const double f = phase - i;
        return (1.0 - f) * entry (i) + f * entry (i + 1.0);
    }

    std::vector<float> render (WavetableVibratoOsc& osc, int numSamples)
    {
        std::vector<float> out (static_cast<size_t> (numSamples));
        for (auto& value : out)
            osc.nextSample (&value);
        return out;
    }
}

TEST (WavetableVibratoOsc, QuarterTableStepsReadTheRaisedCosineAtItsCardinalPoints)
{
    // fs / 4 advances 256 entries per sample: entries 0, 256, 512, 768, 0, ...
    auto osc = makeRunningOsc (44100.0f, 11025.0f);
    const auto out = render (osc, 8);

    EXPECT_EQ (out[0], 1.0f);
    EXPECT_NEAR (out[1], 0.5f, 1e-7f);
    EXPECT_EQ (out[2], 0.0f);
    EXPECT_NEAR (out[3], 0.5f, 1e-7f);
    EXPECT_EQ (out[4], 1.0f);
    EXPECT_EQ (out[5], out[1]);
}

TEST (WavetableVibratoOsc, OneCycleTakesTableSizeOverIncrementSamples)
{
    // 43.06640625 Hz at 44100 Hz is exactly one entry per sample: a 1024-sample cycle.
    auto osc = makeRunningOsc (44100.0f, 43.06640625f);
    const auto out = render (osc, 2048 + 1);

    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[512], 0.0f);
    EXPECT_EQ (out[1024], 1.0f);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (out[static_cast<size_t> (i)], out[static_cast<size_t> (i + 1024)]) << "sample " << i;
    for (int i = 1; i < 512; ++i)
        ASSERT_LT (out[static_cast<size_t> (i)], out[static_cast<size_t> (i - 1)]) << "falls over the first half";
}

TEST (WavetableVibratoOsc, ReadingPastTheLastEntryInterpolatesTowardsEntryZero)
{
    // At 1024 Hz sample rate a frequency f is exactly f entries per sample; 1023.5 lands on 1023.5,
    // then on 1023 (2047 minus one wrap).
    auto osc = makeRunningOsc (1024.0f, 1023.5f);
    const auto out = render (osc, 3);

    EXPECT_EQ (out[0], 1.0f);
    const float lastEntry = out[2];
    EXPECT_LT (lastEntry, 1.0f);
    EXPECT_NEAR (out[1], 0.5f * lastEntry + 0.5f * 1.0f, 1e-7f);
}

TEST (WavetableVibratoOsc, ZeroFrequencyHoldsTheValueAtTheCurrentPhase)
{
    auto osc = makeRunningOsc (44100.0f, 11025.0f);
    render (osc, 1);   // now at entry 256

    osc.setFrequency (0.0f);
    osc.recalculate();
    osc.snapIncrement();
    const auto held = render (osc, 100);
    for (float value : held)
        ASSERT_EQ (value, held[0]);
    EXPECT_NEAR (held[0], 0.5f, 1e-7f);
}

TEST (WavetableVibratoOsc, IncrementGlidesToANewTargetInExactlyOneRampLength)
{
    // The target is one entry per sample; from then on the output repeats every 1024 samples,
    // which it can do only once the increment has stopped changing.
    struct Case { float sampleRateHz; int rampLength; };
    const Case cases[] = { { 22050.0f, 1024 }, { 44100.0f, 2048 }, { 96000.0f, 4096 } };

    for (const auto& c : cases)
    {
        WavetableVibratoOsc osc;
        osc.setSampleRate (c.sampleRateHz);
        osc.reset();
        osc.setFrequency (c.sampleRateHz / 1024.0f);
        osc.recalculate();

        const auto out = render (osc, c.rampLength + 3000);
        const auto periodicFrom = [&out] (int start)
        {
            for (size_t i = static_cast<size_t> (start); i + 1024 < out.size(); ++i)
                if (out[i] != out[i + 1024])
                    return false;
            return true;
        };

        // Call number rampLength (index rampLength - 1) applies the last glide step.
        EXPECT_TRUE (periodicFrom (c.rampLength - 1)) << c.sampleRateHz << " Hz";
        EXPECT_FALSE (periodicFrom (c.rampLength - 64)) << c.sampleRateHz << " Hz";

        // A linear glide from 0 to 1 entry per sample covers (L + 1) / 2 entries in L samples,
        // so the read after it lands there (modulo the table).
        const double phaseAfterGlide = std::fmod ((c.rampLength + 1) / 2.0, 1024.0);
        EXPECT_NEAR (out[static_cast<size_t> (c.rampLength)], raisedCosineRead (phaseAfterGlide), 1e-6)
            << c.sampleRateHz << " Hz";
        EXPECT_EQ (out[0], 1.0f) << c.sampleRateHz << " Hz";
    }
}

TEST (WavetableVibratoOsc, AmplitudeIsStoredButNeverApplied)
{
    auto plain = makeRunningOsc (44100.0f, 100.0f);
    auto scaled = makeRunningOsc (44100.0f, 100.0f);
    EXPECT_EQ (scaled.getAmplitude(), 1.0f);

    scaled.setAmplitude (0.25f);
    EXPECT_EQ (scaled.getAmplitude(), 0.25f);
    EXPECT_EQ (render (scaled, 500), render (plain, 500));

    scaled.initState();
    EXPECT_EQ (scaled.getAmplitude(), 1.0f);
}

TEST (WavetableVibratoOsc, ResetReturnsToThePeakWithTheIncrementAtZero)
{
    auto osc = makeRunningOsc (44100.0f, 5.0f);
    render (osc, 777);

    osc.reset();
    const auto out = render (osc, 10);
    for (float value : out)
        EXPECT_EQ (value, 1.0f);
    EXPECT_EQ (osc.getFrequency(), 0.0f);
}

TEST (WavetableVibratoOsc, PhaseFallingBelowZeroWrapsToTheEndOfTheTable)
{
    // A negative increment, as a glide that ends a few ulps below 0 leaves: the sweep runs
    // backwards through the end of the table, continuously, never reading outside it. At a sample
    // rate of 1024 Hz a frequency f is exactly f entries per sample.
    struct Case { const char* what; float increment; int samples; };
    const Case cases[] = {
        { "half an entry back per sample", -0.5f, 3000 },
        { "across the end in one step", -300.25f, 40 },
        { "a few ulps below 0: the phase rounds to the start and stays", -1.0e-9f, 100 },
    };

    for (const auto& c : cases)
    {
        auto osc = makeRunningOsc (1024.0f, c.increment);
        const auto out = render (osc, c.samples);

        double phase = 0.0;
        for (int n = 0; n < c.samples; ++n)
        {
            ASSERT_NEAR (out[static_cast<size_t> (n)], raisedCosineRead (phase), 2e-5) << c.what << ", sample " << n;
            phase = std::fmod (phase + c.increment, 1024.0);
            if (phase < 0.0)
                phase += 1024.0;
            if (phase >= 1024.0 - 1e-3)   // within float rounding of the end: the start
                phase = 0.0;
        }
    }
}

TEST (WavetableVibratoOsc, ClearingKeepsANegativeIncrementAndTheNextSampleWrapsBackwards)
{
    // clearState (the end of a fade-out) puts the phase back to 0 and keeps the increment.
    auto osc = makeRunningOsc (1024.0f, -2.0f);
    render (osc, 100);
    osc.clearState();

    const auto out = render (osc, 3);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_NEAR (out[1], raisedCosineRead (1022.0), 1e-6);
    EXPECT_NEAR (out[2], raisedCosineRead (1020.0), 1e-6);
}
