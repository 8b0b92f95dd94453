/*
 * Tests a one-pole filter whose low-pass output is also its state, while the high-pass output is
 * the input minus that low-pass. setSampleRate and setCutoff only store settings: the coefficients
 * take effect after recalculate. Each stereo channel keeps its own state. Float samples run
 * through the same double state. clearState resets the state but keeps the coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/OnePole.h"

namespace
{
    OnePole makeFilter (float sampleRateHz, float cutoffHz)
    {
        OnePole filter;
        filter.setSampleRate (sampleRateHz);
        filter.setCutoff (cutoffHz);
        // Without this call the filter passes everything to the high-pass (see the test below).
        filter.recalculate();
        return filter;
    }

    // exp(-2 pi 10 / 44100), the pole of a 10 Hz filter at 44100 Hz.
    const double pole10HzAt44k = std::exp (-2.0 * 3.141592653589793 * 10.0 / 44100.0);
}

TEST (OnePole, UnitStepGivesTheInputCoefficientAsFirstLowPassOutput)
{
    auto lowPass = makeFilter (44100.0f, 10.0f);
    double low = 1.0;
    lowPass.lowPassMonoSample (&low);
    EXPECT_NEAR (low, 0.001424, 1e-6);
    // From a zero state, a unit step gives 1 - p for p = exp(-2 pi 10 / 44100), which is about
    // 0.001424.
    EXPECT_NEAR (low, 1.0 - pole10HzAt44k, 1e-15);

    auto highPass = makeFilter (44100.0f, 10.0f);
    double high = 1.0;
    highPass.highPassMonoSample (&high);
    // The high-pass gives 1 - 0.001424 = 0.998576.
    EXPECT_NEAR (high, 0.998576, 1e-6);
}

TEST (OnePole, HighPassLetsAConstantDecayWithA16MsTimeConstant)
{
    auto filter = makeFilter (44100.0f, 10.0f);

    // 1 / (2 pi 10 Hz) = 15.9 ms = 701.9 samples: the output falls to 1/e of the step there.
    const int timeConstantSamples = 702;
    double out = 0.0;
    for (int i = 0; i < timeConstantSamples; ++i)
    {
        out = 1.0;
        filter.highPassMonoSample (&out);
    }
    // After n steps of a constant input, the high-pass output is p^n. At n = 702 that is
    // exp(-1.0002), close to 1/e.
    EXPECT_NEAR (out, std::exp (-1.0), 2e-3);

    for (int i = 0; i < 20 * timeConstantSamples; ++i)
    {
        out = 1.0;
        filter.highPassMonoSample (&out);
    }
    // 21 time constants bring the output to about e^-21 = 7.6e-10, under 1e-8.
    EXPECT_LT (std::abs (out), 1e-8);
}

TEST (OnePole, StereoChannelsKeepSeparateStates)
{
    auto stereo = makeFilter (48000.0f, 10.0f);
    auto monoLeft = makeFilter (48000.0f, 10.0f);
    auto monoRight = makeFilter (48000.0f, 10.0f);

    for (int i = 0; i < 500; ++i)
    {
        double left = std::sin (0.01 * i);
        double right = i % 7 == 0 ? 1.0 : -0.25;
        double expectedLeft = left;
        double expectedRight = right;

        stereo.highPassStereoSample (&left, &right);
        monoLeft.highPassMonoSample (&expectedLeft);
        monoRight.highPassMonoSample (&expectedRight);

        // The stereo path must match two mono filters bit for bit, so no state is shared between
        // channels.
        ASSERT_EQ (left, expectedLeft) << "sample " << i;
        ASSERT_EQ (right, expectedRight) << "sample " << i;
    }
}

TEST (OnePole, HighPassIsInputMinusLowPass)
{
    auto lowPass = makeFilter (44100.0f, 1000.0f);
    auto highPass = makeFilter (44100.0f, 1000.0f);

    for (int i = 0; i < 200; ++i)
    {
        const double input = std::cos (0.3 * i) + 0.2;
        double low = input;
        double high = input;
        lowPass.processMonoSample (&low);
        highPass.highPassMonoSample (&high);
        // processMonoSample is taken here as the low-pass. ASSERT_DOUBLE_EQ allows for a few ulps
        // of rounding between the two paths.
        ASSERT_DOUBLE_EQ (high, input - low) << "sample " << i;
    }
}

TEST (OnePole, WithoutRecalculateTheFilterPassesEverythingToTheHighPass)
{
    OnePole filter;
    filter.setSampleRate (44100.0f);
    filter.setCutoff (10.0f);

    for (double input : { 1.0, -0.5, 0.25 })
    {
        double high = input;
        double low = input;
        filter.highPassMonoSample (&high);
        filter.lowPassMonoSample (&low);
        EXPECT_EQ (high, input);
        // The low-pass stays at 0 for every input, so the high-pass returns the input unchanged.
        EXPECT_EQ (low, 0.0);
    }
}

TEST (OnePole, FloatSamplesRunTheSameDoubleStateAndNarrowTheResult)
{
    auto doubleFilter = makeFilter (44100.0f, 200.0f);
    auto floatFilter = makeFilter (44100.0f, 200.0f);

    for (int i = 0; i < 300; ++i)
    {
        const float input = i % 50 == 0 ? 0.9f : 0.1f;
        double state = input;
        doubleFilter.lowPassMonoSample (&state);   // the low-pass output is the new state

        float high = input;
        floatFilter.highPassMonoSample (&high);
        // The subtraction is done in float, after narrowing the double low-pass.
        ASSERT_EQ (high, input - static_cast<float> (state)) << "sample " << i;
    }
}

TEST (OnePole, ClearStateForgetsTheSignalButKeepsTheCoefficients)
{
    auto filter = makeFilter (44100.0f, 10.0f);
    for (int i = 0; i < 1000; ++i)
    {
        double x = 1.0;
        filter.highPassMonoSample (&x);
    }

    filter.clearState();
    double x = 1.0;
    filter.highPassMonoSample (&x);
    // After clearing, a step gives 1 - (1 - p) = p again: the coefficients were kept.
    EXPECT_NEAR (x, pole10HzAt44k, 1e-12);   // as the first sample of a unit step
}
