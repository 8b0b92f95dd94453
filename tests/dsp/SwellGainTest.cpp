/*
 * Exercises the onset-ducking detectors SwellGainFullRec and SwellGain, which take one input
 * sample at a time and write a gain for it. A detected onset makes the gain fall linearly to 0
 * over half the detector length. The gain then rises back towards 1 at a rate set by the rise
 * coefficient, where 0 means at once. Most tests first settle the envelopes on silence with
 * sensitivity 0 and only then apply the real settings, because envelopes starting empty would
 * themselves read as an onset. Further tests cover restarts, state clearing, stereo linking and
 * the half-wave variant ignoring negative input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/SwellGain.h"
#include "dsp/SwellGainFullRec.h"

namespace
{
    // Detector length the module passes at 44100 Hz (160 samples: an 80-sample duck).
    constexpr int detectorLength44k = 160;

    // One-pole coefficient for a rise time in milliseconds, exp(-1000 / (fs * ms)). At 44100 Hz
    // and 400 ms this is exp(-1/17640), about 0.99994, so the first sample after a duck reads 1 -
    // rise, about 5.7e-5.
    double riseCoefficient (double sampleRateHz, double riseMs)
    {
        return std::exp (-1000.0 / (sampleRateHz * riseMs));
    }

    // A detector whose envelopes have settled on digital silence (disabled meanwhile, so that the
    // start from empty envelopes does not duck), then set up as asked.
    template <typename Detector>
    Detector makeSettledDetector (float sampleRateHz, double sensitivity, double rise, int length)
    {
        Detector detector;
        detector.setSampleRate (sampleRateHz);
        // Sensitivity 0 disables ducking, so the envelopes can fill from empty over the silence
        // without the gain dropping.
        detector.setup (0.0, rise, length);

        const double silence = 0.0;
        double gain = 0.0;
        for (int i = 0; i < 5000; ++i)
        {
            // Both channels are settled, because the stereo tests also use channel 1.
            detector.processSample (&gain, &silence, 0);
            detector.processSample (&gain, &silence, 1);
        }

        // The second setup switches on the requested sensitivity on top of the envelopes settled
        // above.
        detector.setup (sensitivity, rise, length);
        return detector;
    }

    template <typename Detector>
    std::vector<double> renderGain (Detector& detector, const std::vector<double>& input, int channel = 0)
    {
        std::vector<double> gains;
        for (double x : input)
        {
            // -1 lies outside the 0 to 1 range of a gain, so a call that left the output unwritten
            // could not pass for a gain of 1 in the checks.
            double gain = -1.0;
            detector.processSample (&gain, &x, channel);
            gains.push_back (gain);
        }
        return gains;
    }

    // One setup per sample, as a host with one-sample blocks would do, the detector enabled only
    // on the listed samples: each listed onset starts exactly one duck.
    template <typename Detector>
    std::vector<double> renderWithOnsetsAt (Detector& detector, const std::vector<double>& input,
                                            const std::vector<int>& enabledAt,
                                            double sensitivity, double rise, int length)
    {
        std::vector<double> gains;
        for (size_t i = 0; i < input.size(); ++i)
        {
            const bool enabled = std::find (enabledAt.begin(), enabledAt.end(), static_cast<int> (i)) != enabledAt.end();
            // Setting sensitivity 0 on every other sample keeps a steady tone from triggering
            // again, so only the listed indices can start a duck.
            detector.setup (enabled ? sensitivity : 0.0, rise, length);
            double gain = -1.0;
            detector.processSample (&gain, &input[i], 0);
            gains.push_back (gain);
        }
        return gains;
    }

    // Silence, then a tone of steady magnitude (a square wave).
    std::vector<double> silenceThenTone (int silentSamples, int toneSamples, double level)
    {
        std::vector<double> signal (static_cast<size_t> (silentSamples), 0.0);
        // The sign flips every 22 samples (a 44-sample period, about 1002 Hz at 44100 Hz) while
        // the magnitude stays at level, so a rectified envelope sees a constant.
        for (int i = 0; i < toneSamples; ++i)
            signal.push_back ((i / 22) % 2 == 0 ? level : -level);
        return signal;
    }

    int firstIndexBelow (const std::vector<double>& values, double limit)
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] < limit)
                return static_cast<int> (i);
        // -1 means no value fell below the limit; the tests read this as "never ducked".
        return -1;
    }
}

TEST (SwellGainFullRec, ConstructedDetectorIsIdleAtGainOne)
{
    SwellGainFullRec detector;
    const auto gains = renderGain (detector, silenceThenTone (10, 100, 0.5));
    // Without setSampleRate or setup, the default state must keep the gain at 1 through silence
    // and tone alike.
    EXPECT_EQ (firstIndexBelow (gains, 1.0), -1);
}

TEST (SwellGainFullRec, OnsetAfterSilenceTriggersOnItsFirstSampleForEverySensitivity)
{
    for (double sensitivity : { 0.001, 0.25, 0.5, 0.75, 1.0 })
    {
        for (double level : { 1.0e-4, 0.01, 1.0 })
        {
            auto detector = makeSettledDetector<SwellGainFullRec> (44100.0f, sensitivity, 0.0, detectorLength44k);
            const auto gains = renderGain (detector, silenceThenTone (2000, 20, level));

            // With length 160 the duck spans 80 samples, so the onset sample already reads 1 -
            // 1/80, whatever the sensitivity or the level, from 1e-4 up to full scale.
            EXPECT_EQ (firstIndexBelow (gains, 1.0), 2000) << "sensitivity " << sensitivity << ", level " << level;
            EXPECT_NEAR (gains[2000], 1.0 - 1.0 / 80.0, 1e-12) << "sensitivity " << sensitivity << ", level " << level;
        }
    }
}

TEST (SwellGainFullRec, DuckFallsLinearlyToZeroInHalfTheDetectorLengthThenRises)
{
    struct Case { float sampleRateHz; int length; int duckSamples; };
    // The duck length is the detector length halved and rounded down: 175 gives 87 and 349 gives
    // 174.
    const Case cases[] = { { 44100.0f, 160, 80 }, { 48000.0f, 175, 87 }, { 96000.0f, 349, 174 } };

    for (const auto& c : cases)
    {
        const double rise = riseCoefficient (c.sampleRateHz, 400.0);
        auto detector = makeSettledDetector<SwellGainFullRec> (c.sampleRateHz, 0.5, rise, c.length);
        const int onset = 100;
        const auto gains = renderWithOnsetsAt (detector, silenceThenTone (onset, 400, 0.3), { onset },
                                               0.5, rise, c.length);

        EXPECT_EQ (gains[onset - 1], 1.0) << c.sampleRateHz << " Hz";
        // Duck sample k reads 1 - (k + 1)/duck and reaches exactly 0 on the last one; at 44100 Hz,
        // k = 79 gives 1 - 80/80.
        for (int k = 0; k < c.duckSamples; ++k)
            ASSERT_NEAR (gains[static_cast<size_t> (onset + k)], 1.0 - (k + 1.0) / c.duckSamples, 1e-12)
                << c.sampleRateHz << " Hz, duck sample " << k;

        const auto afterDuck = static_cast<size_t> (onset + c.duckSamples);
        // The first sample after the duck starts the rise at 1 - rise. With a 400 ms rise the gain
        // has grown by the end of the 400 samples but is still below 1.
        EXPECT_NEAR (gains[afterDuck], 1.0 - rise, 1e-12) << c.sampleRateHz << " Hz";
        EXPECT_GT (gains.back(), gains[afterDuck]) << c.sampleRateHz << " Hz";
        EXPECT_LT (gains.back(), 1.0) << c.sampleRateHz << " Hz";
    }
}

TEST (SwellGainFullRec, RiseCoefficientZeroReturnsToOneRightAfterTheDuck)
{
    auto detector = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, 0.0, detectorLength44k);
    const auto gains = renderWithOnsetsAt (detector, silenceThenTone (10, 200, 0.3), { 10 }, 0.5, 0.0, detectorLength44k);

    // Rise 0 makes 1 - rise equal to 1, so the sample right after the 80-sample duck is back at
    // full gain.
    EXPECT_NEAR (gains[10 + 79], 0.0, 1e-12);
    EXPECT_EQ (gains[10 + 80], 1.0);
}

TEST (SwellGainFullRec, NewOnsetDuringADuckRestartsItFromTheGainReached)
{
    auto detector = makeSettledDetector<SwellGainFullRec> (44100.0f, 1.0, 0.0, detectorLength44k);
    const auto gains = renderWithOnsetsAt (detector, silenceThenTone (100, 300, 0.3), { 100, 120 },
                                           1.0, 0.0, detectorLength44k);

    const double reached = gains[119];
    // Twenty samples into the first duck the gain is 1 - 20/80 = 0.75.
    EXPECT_NEAR (reached, 0.75, 1e-12);
    // The second onset restarts from 0.75 with steps of 0.75/80 and reaches 0 after another full
    // 80 samples, not after the 60 that were left of the first duck.
    EXPECT_NEAR (gains[120], reached - reached / 80.0, 1e-12);
    EXPECT_GT (gains[120 + 78], 0.0);
    EXPECT_NEAR (gains[120 + 79], 0.0, 1e-12);
    EXPECT_EQ (gains[120 + 80], 1.0);
}

TEST (SwellGainFullRec, SteadyLevelAndDigitalSilenceDoNotTrigger)
{
    auto detector = makeSettledDetector<SwellGainFullRec> (44100.0f, 1.0, 0.0, detectorLength44k);

    // This first run holds the onset; it is rendered only so the envelopes settle on the steady
    // magnitude.
    renderGain (detector, silenceThenTone (0, 20000, 0.5));   // the onset, then the envelopes settle
    // A fresh square wave of the same magnitude restarts its sign pattern but not its level, so no
    // onset is seen.
    EXPECT_EQ (firstIndexBelow (renderGain (detector, silenceThenTone (0, 20000, 0.5)), 1.0), -1);

    auto silent = makeSettledDetector<SwellGainFullRec> (44100.0f, 1.0, 0.0, detectorLength44k);
    // Exact zeros after settling never trigger, even at full sensitivity.
    EXPECT_EQ (firstIndexBelow (renderGain (silent, std::vector<double> (20000, 0.0)), 1.0), -1);
}

TEST (SwellGainFullRec, ClearStateRestartsAnEnabledDetectorFromAFullDuck)
{
    // Enabled: the gain starts at 0, and the empty envelopes make the first samples, at any
    // level, count as onsets, so it stays at 0 until the envelopes agree and then swells in.
    const double rise = riseCoefficient (44100.0, 400.0);
    auto enabled = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, rise, detectorLength44k);
    // clearState on an enabled detector drops the gain to 0 and empties the envelopes, so even the
    // quiet 1e-6 input that follows keeps counting as onsets.
    enabled.clearState();
    const auto swell = renderGain (enabled, std::vector<double> (400, 1.0e-6));

    const auto firstRise = std::find_if (swell.begin(), swell.end(), [] (double g) { return g > 0.0; });
    ASSERT_NE (firstRise, swell.end());
    // More than 10 samples at 0 show that the envelopes needed time to agree before the rise
    // began.
    EXPECT_GT (firstRise - swell.begin(), 10);
    EXPECT_TRUE (std::all_of (swell.begin(), firstRise, [] (double g) { return g == 0.0; }));
    // The first nonzero gain is one rise step above 0, which is 1 - rise.
    EXPECT_NEAR (*firstRise, 1.0 - rise, 1e-12);

    // Sensitivity exactly 0 disables the detector: it restarts at 1 and never ducks.
    auto disabled = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.0, rise, detectorLength44k);
    disabled.clearState();
    EXPECT_EQ (firstIndexBelow (renderGain (disabled, silenceThenTone (100, 2000, 1.0)), 1.0), -1);

    // initState also disables it until the next setup.
    auto restored = makeSettledDetector<SwellGainFullRec> (44100.0f, 1.0, 0.0, detectorLength44k);
    // initState followed by clearState leaves the detector disabled even though it was set up at
    // sensitivity 1, so the gain restarts at 1 and the later onset does not duck.
    restored.initState();
    restored.clearState();
    EXPECT_EQ (firstIndexBelow (renderGain (restored, silenceThenTone (100, 200, 1.0)), 1.0), -1);
}

TEST (SwellGainFullRec, LinkedStereoFollowsTheLouderChannelOnBoth)
{
    const double rise = riseCoefficient (44100.0, 400.0);
    auto linked = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, rise, detectorLength44k);
    auto reference = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, rise, detectorLength44k);
    const bool isLinked = true;

    const auto right = silenceThenTone (1000, 500, 0.8);
    for (size_t i = 0; i < right.size(); ++i)
    {
        // Left is a quarter of right, so right is always the louder channel.
        const double left = 0.25 * right[i];
        double outLeft = -1.0, outRight = -1.0, expected = -1.0;
        linked.processStereoSample (&outLeft, &outRight, &left, &right[i], &isLinked);
        // The reference is a mono detector fed only the right channel; the linked outputs must
        // match it exactly on both sides.
        reference.processSample (&expected, &right[i], 0);

        ASSERT_EQ (outLeft, expected) << "sample " << i;
        ASSERT_EQ (outRight, expected) << "sample " << i;
    }

    // Channel 1 now holds channel 0's state: both continue identically on their own.
    double zero = 0.0, gain0 = 0.0, gain1 = 0.0;
    for (int i = 0; i < 100; ++i)
    {
        // Run on zeros, channels 0 and 1 stay identical sample by sample, which shows that linked
        // processing made channel 1's state equal to channel 0's.
        linked.processSample (&gain0, &zero, 0);
        linked.processSample (&gain1, &zero, 1);
        ASSERT_EQ (gain0, gain1) << "sample " << i;
    }
}

TEST (SwellGainFullRec, UnlinkedStereoKeepsTheChannelsApart)
{
    auto detector = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, riseCoefficient (44100.0, 400.0), detectorLength44k);
    const bool isLinked = false;
    const double silence = 0.0;

    std::vector<double> lefts, rights;
    for (double x : silenceThenTone (1000, 200, 0.5))
    {
        double outLeft = -1.0, outRight = -1.0;
        // Left gets silence and right gets the tone; unlinked, the right onset at 1000 must not
        // duck the left.
        detector.processStereoSample (&outLeft, &outRight, &silence, &x, &isLinked);
        lefts.push_back (outLeft);
        rights.push_back (outRight);
    }

    EXPECT_EQ (firstIndexBelow (lefts, 1.0), -1);
    EXPECT_EQ (firstIndexBelow (rights, 1.0), 1000);
}

TEST (SwellGain, HalfWaveDetectorIgnoresNegativeOnsets)
{
    const double rise = riseCoefficient (44100.0, 400.0);
    std::vector<double> negativeBurst (500, 0.0);
    // 500 silent samples followed by 50 at -0.7; resize fills only the new tail.
    negativeBurst.resize (550, -0.7);

    auto fullWave = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, rise, detectorLength44k);
    auto halfWave = makeSettledDetector<SwellGain> (44100.0f, 0.5, rise, detectorLength44k);
    // The full-wave detector rectifies -0.7 into an onset at sample 500; the half-wave one sees
    // nothing.
    EXPECT_EQ (firstIndexBelow (renderGain (fullWave, negativeBurst), 1.0), 500);
    EXPECT_EQ (firstIndexBelow (renderGain (halfWave, negativeBurst), 1.0), -1);

    // Positive samples count alike in both.
    std::vector<double> positiveBurst (500, 0.0);
    positiveBurst.resize (550, 0.7);
    auto positiveFull = makeSettledDetector<SwellGainFullRec> (44100.0f, 0.5, rise, detectorLength44k);
    auto positiveHalf = makeSettledDetector<SwellGain> (44100.0f, 0.5, rise, detectorLength44k);
    // Positive input gives the two detectors identical gain curves, sample by sample.
    EXPECT_EQ (renderGain (positiveHalf, positiveBurst), renderGain (positiveFull, positiveBurst));
}

TEST (SwellGain, LinkedStereoTakesTheRightChannelOnEqualMagnitudes)
{
    // Left is negative (silence to a half-wave detector), right positive: only the right one ducks.
    auto detector = makeSettledDetector<SwellGain> (44100.0f, 0.5, 0.0, detectorLength44k);
    const bool isLinked = true;
    const double left = -0.5, right = 0.5;
    double outLeft = -1.0, outRight = -1.0;

    // One linked sample with equal magnitudes: the half-wave detector ducks both outputs by 1/80,
    // which it can only do by following the positive right channel.
    detector.processStereoSample (&outLeft, &outRight, &left, &right, &isLinked);
    EXPECT_NEAR (outLeft, 1.0 - 1.0 / 80.0, 1e-12);
    EXPECT_EQ (outRight, outLeft);
}
