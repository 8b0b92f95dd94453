// What a careless host or upstream plug-in can hand the effect module: NaN and infinite samples,
// absurd levels, parameter values outside 0..1, absurd tempos, and a rate factor that settles on 0
// with the rate inverted. The output stays finite, junk is processed as silence, and the module
// forgets an absurd burst within a second.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AutoVibratoRig.h"
#include "AutoVibratoTestProbe.h"

using namespace wobbleton::test;

namespace
{
constexpr double sampleRate = 44100.0;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float maxFloat = std::numeric_limits<float>::max();

Settings withDetectorsAndStereoSweep()
{
    Settings s { 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f / 6.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f };
    return s;
}

Settings switchedOff()
{
    auto s = plainVibrato();
    s[AutoVibrato::onBypass] = 0.0f;
    return s;
}

struct Arrangement
{
    const char* name;
    bool stereo;
    Settings settings;
    bool detectorsOff;
};

const Arrangement setups[] = {
    { "mono", false, plainVibrato(), true },
    { "stereo", true, plainVibrato(), true },
    { "stereo sweep with detectors", true, withDetectorsAndStereoSweep(), false },
    { "switched off", true, switchedOff(), true },
};

// Plucked notes over a held tone and faint noise, different on each channel.
StereoSignal music (int numSamples)
{
    const auto left = mixed (mixed (pluckedPhrase (noteBursts (500, 9000, 2000, 12, 330.0), sampleRate, numSamples),
                                    sine (220.0, sampleRate, 0.2, numSamples)),
                             lowPassedNoise (numSamples, sampleRate, 3000.0, 0.01, 11u));
    const auto right = mixed (mixed (pluckedPhrase (noteBursts (800, 7000, 3000, 12, 247.0), sampleRate, numSamples),
                                     sine (165.0, sampleRate, 0.2, numSamples)),
                              lowPassedNoise (numSamples, sampleRate, 3000.0, 0.01, 12u));
    return { left, right };
}

StereoSignal render (const Arrangement& setup, const StereoSignal& input, std::vector<HostEvent> events = {})
{
    HostedVibrato vibrato (sampleRate, setup.settings);
    if (setup.stereo)
        return vibrato.stereo (input.left, input.right, std::move (events), irregularBlocks);
    return { vibrato.mono (input.left, std::move (events), irregularBlocks), {} };
}

bool allFinite (const Signal& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}

double largestDifference (const Signal& a, const Signal& b, int from)
{
    double worst = 0.0;
    for (size_t i = (size_t) from; i < a.size(); ++i)
        worst = std::max (worst, (double) std::abs (a[i] - b[i]));
    return worst;
}

// The first sample where two renders differ bit for bit, or -1.
int firstDifference (const Signal& a, const Signal& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return (int) i;
    return a.size() == b.size() ? -1 : (int) std::min (a.size(), b.size());
}
} // namespace

TEST (EngineHostileInput, NonFiniteSamplesAreProcessedAsSilenceAndLeaveNoTrace)
{
    // Junk at the very first sample, a lone sample in the left channel, and a run in both: the
    // render equals, bit for bit, the render of the same music with zeros in their place.
    const int numSamples = samplesFor (1.5, sampleRate);

    for (const float junk : { notANumber, inf, -inf })
        for (const auto& setup : setups)
        {
            SCOPED_TRACE (std::string (setup.name) + ", junk " + std::to_string (junk));
            auto input = music (numSamples);
            auto silenced = input;

            auto plant = [&] (Signal& channel, Signal& reference, int from, int count) {
                for (int i = from; i < from + count; ++i)
                {
                    channel[(size_t) i] = junk;
                    reference[(size_t) i] = 0.0f;
                }
            };
            plant (input.left, silenced.left, 0, 1);
            plant (input.left, silenced.left, samplesFor (0.2, sampleRate), 1);
            plant (input.left, silenced.left, samplesFor (0.5, sampleRate), 50);
            plant (input.right, silenced.right, samplesFor (0.5, sampleRate), 50);

            const auto out = render (setup, input);
            const auto expected = render (setup, silenced);

            ASSERT_TRUE (allFinite (expected.left) && allFinite (expected.right));
            EXPECT_EQ (firstDifference (out.left, expected.left), -1);
            EXPECT_EQ (firstDifference (out.right, expected.right), -1);
        }
}

TEST (EngineHostileInput, AbsurdFiniteLevelsStayFiniteAndAreForgottenWithinASecond)
{
    const int numSamples = samplesFor (2.2, sampleRate);
    const int burstStart = samplesFor (0.5, sampleRate), burstLength = 100;
    const int recovered = burstStart + burstLength + samplesFor (1.0, sampleRate);

    for (const float junk : { 1.0e7f, 1.0e30f, maxFloat, -maxFloat })
        for (const auto& setup : setups)
        {
            SCOPED_TRACE (std::string (setup.name) + ", burst of " + std::to_string (junk));
            const auto clean = music (numSamples);
            auto input = clean;
            for (int i = burstStart; i < burstStart + burstLength; ++i)
                input.left[(size_t) i] = input.right[(size_t) i] = (i % 2 == 0) ? junk : -junk;

            const auto out = render (setup, input);
            const auto expected = render (setup, clean);

            for (const auto* channel : { &out.left, &out.right })
            {
                ASSERT_TRUE (allFinite (*channel));
                if (! channel->empty())
                    EXPECT_LE (peak (*channel, recovered), 16.0 * peak (clean.left));
            }

            if (setup.detectorsOff)
            {
                // Nothing but the filters remembers the burst, and they have let go of it.
                EXPECT_LT (largestDifference (out.left, expected.left, recovered), 1.0e-6);
                if (setup.stereo)
                    EXPECT_LT (largestDifference (out.right, expected.right, recovered), 1.0e-6);
            }
            else
            {
                // The burst was an onset like any other: the sweep went on from another phase,
                // at the usual level.
                const double level = rms (out.left, recovered), usual = rms (expected.left, recovered);
                EXPECT_NEAR (gainToDecibels (level / usual), 0.0, 1.0);
            }
        }
}

TEST (EngineHostileInput, ContinuousValuesOutsideTheRangeCountAsTheNearestEnd)
{
    // NaN and anything below 0 count as 0, anything above 1 as 1, bit for bit; the note division
    // keeps its own rule (a quarter note).
    struct Replacement { float sent; float counted; };
    const Replacement replacements[] = { { notANumber, 0.0f }, { -inf, 0.0f }, { -1.0e30f, 0.0f },
                                         { inf, 1.0f }, { 1.0e30f, 1.0f }, { 1.5f, 1.0f } };
    const int indices[] = { AutoVibrato::rateSensitivity, AutoVibrato::rateRise, AutoVibrato::rateFreq,
                            AutoVibrato::depthSensitivity, AutoVibrato::depthRise, AutoVibrato::depthAmount,
                            AutoVibrato::level };

    const int numSamples = samplesFor (0.6, sampleRate);
    const auto input = music (numSamples);
    const Arrangement& setup = setups[2];

    for (const int index : indices)
        for (const auto& r : replacements)
        {
            HostedVibrato probe (sampleRate, setup.settings);
            SCOPED_TRACE (std::string (probe.module().getParameterName (index)) + " = " + std::to_string (r.sent));

            const int at = samplesFor (0.25, sampleRate);
            const auto out = render (setup, input, { parameterAt (at, index, r.sent) });
            const auto expected = render (setup, input, { parameterAt (at, index, r.counted) });

            ASSERT_TRUE (allFinite (out.left) && allFinite (out.right));
            EXPECT_EQ (firstDifference (out.left, expected.left), -1);
            EXPECT_EQ (firstDifference (out.right, expected.right), -1);
        }
}

TEST (EngineHostileInput, AbsurdTemposSweepAtTheFastestHostTempo)
{
    // "1/32T", the shortest division: at 999 bpm about 200 Hz. Anything faster counts as 999 bpm,
    // anything not above 0 or not a number as no tempo (the slowest rate).
    auto settings = plainVibrato();
    settings[AutoVibrato::syncOn] = 1.0f;
    settings[AutoVibrato::rateFreqSync] = 1.0f;

    struct Case { float bpm; float countsAs; };
    const Case cases[] = { { inf, 999.0f }, { 1.0e6f, 999.0f }, { maxFloat, 999.0f }, { 999.5f, 999.0f },
                           { -inf, 0.0f }, { notANumber, 0.0f } };

    for (const double fs : { 8000.0, 44100.0, 192000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::to_string (fs) + " Hz, " + std::to_string (c.bpm) + " bpm");
            const int numSamples = samplesFor (0.3, fs);
            const auto input = sine (440.0, fs, 0.5, numSamples);

            HostedVibrato hostile (fs, settings), reference (fs, settings);
            const int at = numSamples / 3;
            const auto out = hostile.mono (input, { tempoAt (at, c.bpm) }, irregularBlocks);
            const auto expected = reference.mono (input, { tempoAt (at, c.countsAs) }, irregularBlocks);

            EXPECT_EQ (AutoVibratoTestProbe::lfoRateHz (hostile.module()), AutoVibratoTestProbe::lfoRateHz (reference.module()));
            ASSERT_TRUE (allFinite (out));
            EXPECT_EQ (firstDifference (out, expected), -1);
        }
}

TEST (EngineHostileInput, RateStaysBelowAQuarterOfTheSampleRate)
{
    // At 999 bpm "1/32T" asks for about 200 Hz; at a sample rate of 400 Hz the sweep is held at
    // 100 Hz, a quarter of a table per sample.
    auto settings = plainVibrato();
    settings[AutoVibrato::syncOn] = 1.0f;
    settings[AutoVibrato::rateFreqSync] = 1.0f;
    HostedVibrato vibrato (400.0, settings, 999.0f, 64);
    EXPECT_EQ (AutoVibratoTestProbe::lfoRateHz (vibrato.module()), 100.0f);

    HostedVibrato usual (44100.0, settings, 999.0f);
    EXPECT_NEAR (AutoVibratoTestProbe::lfoRateHz (usual.module()), 999.0 / (60.0 * 0.083), 0.01);
}

TEST (EngineHostileInput, InvertedRateSettledOnZeroStandsStillAfterTheEffectRestarts)
{
    // RateInvertOn with an instant rise: after the first onset the rate factor 1 - gain lands on 0
    // exactly and the LFO's increment glides to 0, ending a few ulps on either side of it. With
    // the detector then switched off, nothing moves the target again; switching the effect off
    // and on puts the phase back to 0 with that increment. Whatever its sign, the sweep stands at
    // its peak: a steady delay of 4 ms + the 2 ms depth.
    auto settings = plainVibrato();
    settings[AutoVibrato::rateInvertOn] = 1.0f;
    settings[AutoVibrato::rateSensitivity] = 0.5f;
    settings[AutoVibrato::rateRise] = 0.0f;

    const int numSamples = samplesFor (1.0, sampleRate);
    const auto noise = lowPassedNoise (numSamples, sampleRate, 4000.0, 0.2, 7u);
    const auto input = mixed (pluckedPhrase ({ { 100, 4000, 330.0, 0.5, 0.05 } }, sampleRate, numSamples), noise);

    for (int k = 0; k < 24; ++k)
    {
        const float rate = 0.3f + 0.029f * (float) k;
        SCOPED_TRACE ("RateFreq " + std::to_string (rate));
        settings[AutoVibrato::rateFreq] = rate;
        HostedVibrato vibrato (sampleRate, settings);

        const auto out = vibrato.mono (input, { parameterAt (samplesFor (0.2, sampleRate), AutoVibrato::rateSensitivity, 0.0f),
                                                parameterAt (samplesFor (0.3, sampleRate), AutoVibrato::onBypass, 0.0f),
                                                parameterAt (samplesFor (0.4, sampleRate), AutoVibrato::onBypass, 1.0f) });

        ASSERT_TRUE (allFinite (out));
        const int from = samplesFor (0.5, sampleRate);
        EXPECT_NEAR (crossCorrelationDelay (input, out, 200, 300, from), 0.006 * sampleRate, 0.05);
    }
}
