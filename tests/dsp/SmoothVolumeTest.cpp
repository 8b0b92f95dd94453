/*
 * Checks the gain ramp of SmoothVolume and its buffer-processing counterpart SmoothVolumeFx by
 * feeding a constant 1 and reading the output as the gain. The usual order is: set the sample
 * rate, reset, set a target, then start a ramp. The first ramp after reset jumps straight to the
 * target. Later ramps run a straight line whose length depends on the sample-rate class. The tests
 * pin the exact end sample of a ramp, what a target change without a restart does, and that stereo
 * channels share one step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dsp/SmoothVolume.h"
#include "dsp/SmoothVolumeFx.h"

namespace
{
    // Gain curve of a SmoothVolume: a constant 1 run through it, one value per sample.
    std::vector<double> renderGain (SmoothVolume& volume, int numSamples)
    {
        std::vector<double> gains;
        for (int i = 0; i < numSamples; ++i)
        {
            // With an input of 1, the output of processMonoSample is the gain applied to that one
            // sample, so the vector is the gain curve.
            double sample = 1.0;
            volume.processMonoSample (&sample);
            gains.push_back (sample);
        }
        return gains;
    }

    SmoothVolume makeVolumeAt (float sampleRateHz, float startGain)
    {
        SmoothVolume volume;
        volume.setSampleRate (sampleRateHz);
        volume.reset();
        volume.setTarget (startGain);
        volume.startRamp();   // the first ramp after reset jumps
        return volume;
    }
}

TEST (SmoothVolume, FirstRampAfterResetJumpsToTheTarget)
{
    auto volume = makeVolumeAt (44100.0f, 0.75f);
    EXPECT_EQ (renderGain (volume, 3), (std::vector<double> { 0.75, 0.75, 0.75 }));
}

TEST (SmoothVolume, RampIsAStraightLineThatEndsExactlyOnTheTarget)
{
    auto volume = makeVolumeAt (44100.0f, 1.0f);
    volume.setTarget (2.0f);
    volume.startRamp();

    const auto gains = renderGain (volume, 3000);
    // From 1 to 2 over 2048 samples the step is 1/2048, and the first processed sample already
    // carries one step, giving 1 + 1/2048.
    EXPECT_NEAR (gains[0], 1.0 + 1.0 / 2048.0, 1e-12);
    // Index 1023 is the 1024th step: 1 + 1024/2048 = 1.5.
    EXPECT_NEAR (gains[1023], 1.5, 1e-12);
    EXPECT_LT (gains[2046], 2.0);
    // Exact equality: the last sample of the ramp must be the target itself, with no rounding
    // residue from the summed steps.
    EXPECT_EQ (gains[2047], 2.0);
    EXPECT_EQ (gains[2999], 2.0);
}

TEST (SmoothVolume, RampLengthFollowsTheSampleRateClass)
{
    struct Case { float sampleRateHz; int length; };
    // 48000 Hz gets the same 2048 as 44100 Hz, so the length is not proportional to the rate.
    const Case cases[] = { { 22050.0f, 1024 }, { 44100.0f, 2048 }, { 48000.0f, 2048 },
                           { 96000.0f, 4096 }, { 192000.0f, 8192 } };

    for (const auto& c : cases)
    {
        auto volume = makeVolumeAt (c.sampleRateHz, 0.0f);
        volume.setTarget (1.0f);
        volume.startRamp();
        const auto gains = renderGain (volume, 10000);

        EXPECT_LT (gains[static_cast<size_t> (c.length - 2)], 1.0) << c.sampleRateHz << " Hz";
        EXPECT_EQ (gains[static_cast<size_t> (c.length - 1)], 1.0) << c.sampleRateHz << " Hz";
        // Index length/2 - 1 is step length/2 of length, so a 0-to-1 ramp reads exactly 0.5 there;
        // at 44100 Hz that is index 1023 of 2048.
        EXPECT_NEAR (gains[static_cast<size_t> (c.length / 2 - 1)], 0.5, 1e-12) << c.sampleRateHz << " Hz";
    }
}

TEST (SmoothVolume, RestartedRampStartsFromTheGainReachedAndRunsAFullLength)
{
    auto volume = makeVolumeAt (44100.0f, 0.0f);
    volume.setTarget (1.0f);
    volume.startRamp();
    const auto first = renderGain (volume, 1000);
    const double reached = first.back();
    EXPECT_NEAR (reached, 1000.0 / 2048.0, 1e-12);

    volume.setTarget (0.0f);
    volume.startRamp();
    const auto second = renderGain (volume, 2048);
    // The new ramp runs from reached down to 0 in 2048 steps of reached/2048, so its first sample
    // is one step below reached rather than a jump.
    EXPECT_NEAR (second[0], reached - reached / 2048.0, 1e-12);
    EXPECT_NEAR (second[1023], reached / 2.0, 1e-12);
    EXPECT_GT (second[2046], 0.0);
    EXPECT_EQ (second[2047], 0.0);
}

TEST (SmoothVolume, TargetChangedWithoutRestartIsReachedByAJumpAtTheRampEnd)
{
    auto volume = makeVolumeAt (44100.0f, 0.0f);
    volume.setTarget (1.0f);
    volume.startRamp();
    renderGain (volume, 1000);

    volume.setTarget (3.0f);
    const auto gains = renderGain (volume, 1100);
    // Overall sample 2046 (1000 + 1046) still follows the old 0-to-1 line at 2047/2048; the new
    // target of 3 is never ramped to and appears at once on sample 2047, where the old ramp ends.
    EXPECT_NEAR (gains[1046], 2047.0 / 2048.0, 1e-12);   // still the old step
    EXPECT_EQ (gains[1047], 3.0);
    EXPECT_EQ (gains[1099], 3.0);
}

TEST (SmoothVolume, WithoutStartRampAfterResetTheGainStaysAtZeroForOneRampLength)
{
    SmoothVolume volume;
    volume.setSampleRate (44100.0f);
    volume.setTarget (1.0f);
    // Here reset follows setTarget and no startRamp is called, so the gain stays 0 for the first
    // 2047 samples and then steps to the target.
    volume.reset();

    const auto gains = renderGain (volume, 2100);
    EXPECT_EQ (gains[0], 0.0);
    EXPECT_EQ (gains[2046], 0.0);
    EXPECT_EQ (gains[2047], 1.0);
}

TEST (SmoothVolume, StereoPairSharesOneRampStep)
{
    auto volume = makeVolumeAt (44100.0f, 0.0f);
    volume.setTarget (1.0f);
    volume.startRamp();

    for (int i = 1; i <= 10; ++i)
    {
        double left = 1.0;
        double right = -2.0;
        // One call scales both channels by the same gain and advances the ramp once, so after i
        // calls each holds i/2048 of its input.
        volume.processStereoSample (&left, &right);
        ASSERT_NEAR (left, i / 2048.0, 1e-15);
        ASSERT_NEAR (right, -2.0 * i / 2048.0, 1e-15);
    }
}

TEST (SmoothVolumeFx, FollowsANewTargetFromTheNextBufferInSinglePrecision)
{
    SmoothVolumeFx volume;
    volume.setSampleRate (44100.0f);
    // No startRamp here: the tests expect a target change to be picked up at the start of the next
    // processed buffer, with the first one after reset jumping.
    volume.reset();
    volume.setTarget (0.5f);

    std::vector<float> buffer (4, 1.0f);
    volume.processMono (buffer.data(), 4);
    EXPECT_EQ (buffer, (std::vector<float> (4, 0.5f)));   // first ramp jumps

    volume.setTarget (1.5f);
    std::vector<float> left (3000, 1.0f);
    std::vector<float> right (3000, 2.0f);
    volume.processStereo (left.data(), right.data(), 3000);
    // Index 1023 of the 2048-sample ramp from 0.5 to 1.5 reads 0.5 + 1024/2048 = 1.0, so left 1
    // and right 2 come out unchanged; the tolerance allows for float precision.
    EXPECT_NEAR (left[1023], 1.0f, 1e-5f);
    EXPECT_NEAR (right[1023], 2.0f, 1e-5f);
    EXPECT_EQ (left[2047], 1.5f);
    EXPECT_EQ (right[2999], 3.0f);

    // An unchanged target does not restart the ramp.
    std::vector<float> more (5, 1.0f);
    volume.processMono (more.data(), 5);
    EXPECT_EQ (more, (std::vector<float> (5, 1.5f)));
}
