// Rendered-signal tests of the on/off crossfade. The mix is measured on the output: with the dry
// input x and the processed signal p of an identical module that is simply on, every output sample
// is y = wet × p + dry × x, and two renders with independent inputs (or the two channels of a stereo
// render, which share the gains) give both gains sample by sample.

#include "AutoVibratoRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace wobbleton::test;

namespace
{
struct MixGains
{
    std::vector<double> wet, dry;   // NaN where the two equations were too alike to solve
};

/** Solves y1 = wet × p1 + dry × x1 and y2 = wet × p2 + dry × x2 for samples [from, from + count).
    Where the processed signal is still silent (a delay line filling up) only the dry gain shows. */
MixGains measureMix (const Signal& y1, const Signal& x1, const Signal& p1, const Signal& y2, const Signal& x2,
                     const Signal& p2, int from, int count)
{
    MixGains g;
    for (int n = from; n < from + count; ++n)
    {
        const auto i = (size_t) n;
        if (p1[i] == 0.0f && p2[i] == 0.0f)
        {
            const bool useFirst = std::abs (x1[i]) >= std::abs (x2[i]);
            const double x = useFirst ? x1[i] : x2[i], y = useFirst ? y1[i] : y2[i];
            g.wet.push_back (std::numeric_limits<double>::quiet_NaN());
            g.dry.push_back (std::abs (x) > 0.01 ? y / x : std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        const double det = (double) p1[i] * x2[i] - (double) p2[i] * x1[i];
        if (std::abs (det) < 0.01)
        {
            g.wet.push_back (std::numeric_limits<double>::quiet_NaN());
            g.dry.push_back (std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        g.wet.push_back (((double) y1[i] * x2[i] - (double) y2[i] * x1[i]) / det);
        g.dry.push_back (((double) p1[i] * y2[i] - (double) p2[i] * y1[i]) / det);
    }
    return g;
}

/** Largest |measured − expected(k)| over the solvable samples, k counted from the first. */
template <typename Expected>
double worstGainError (const std::vector<double>& measured, Expected expected)
{
    double worst = 0.0;
    for (size_t k = 0; k < measured.size(); ++k)
        if (! std::isnan (measured[k]))
            worst = std::max (worst, std::abs (measured[k] - expected ((int) k)));
    return worst;
}

int solved (const std::vector<double>& gains)
{
    return (int) std::count_if (gains.begin(), gains.end(), [] (double g) { return ! std::isnan (g); });
}

/** The samples of x from `from` on, as a buffer of their own. */
Signal tail (const Signal& x, int from) { return Signal (x.begin() + from, x.end()); }

bool sameSamples (const Signal& a, int fromA, const Signal& b, int fromB, int count)
{
    return std::equal (a.begin() + fromA, a.begin() + fromA + count, b.begin() + fromB);
}

Settings switchedTo (bool on, float depthValue = curve::half)
{
    auto s = plainVibrato();
    s[AutoVibrato::onBypass] = on ? 1.0f : 0.0f;
    s[AutoVibrato::depthAmount] = depthValue;
    return s;
}

/** Output of a module, mono on each input or stereo on the pair. */
StereoSignal renderPair (HostedVibrato& a, HostedVibrato& b, bool stereo, const Signal& x1, const Signal& x2,
                         std::vector<HostEvent> events, const std::vector<int>& pattern)
{
    if (stereo)
        return a.stereo (x1, x2, events, pattern);
    return { a.mono (x1, events, pattern), b.mono (x2, events, pattern) };
}
} // namespace

TEST (AutoVibratoCrossfade, SwitchFadesOverFourAndAHalfMilliseconds)
{
    // The centre delay alone (depth 0). A switch-on comes after silence, which the delay line
    // takes in while bypassed: it delivers the signal 4 ms into the fade and both gains show from
    // there on; before, only the dry gain does.
    struct Case
    {
        double sampleRate;
        int fadeLength;   // (int)(fs × 0.0045) in single precision
        bool stereo;
        bool switchOn;
    };
    for (const auto c : { Case { 44100.0, 198, false, true }, Case { 44100.0, 198, true, false },
                          Case { 48000.0, 215, true, true }, Case { 48000.0, 215, false, false },
                          Case { 96000.0, 431, false, true }, Case { 32000.0, 144, true, false } })
    {
        SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz" << (c.stereo ? ", stereo" : ", mono")
                                           << (c.switchOn ? ", switched on" : ", switched off"));
        const double fs = c.sampleRate;
        const int switchAt = 8 * 512, n = switchAt + 2048, F = c.fadeLength;
        auto x1 = lowPassedNoise (n, fs, 3000.0, 0.3, 1), x2 = lowPassedNoise (n, fs, 3000.0, 0.3, 2);
        if (c.switchOn)
            for (auto* x : { &x1, &x2 })
                std::fill (x->begin(), x->begin() + switchAt, 0.0f);

        HostedVibrato a (fs, switchedTo (! c.switchOn, curve::zero)), a2 (fs, switchedTo (! c.switchOn, curve::zero));
        const auto y = renderPair (a, a2, c.stereo, x1, x2,
                                   { parameterAt (switchAt, AutoVibrato::onBypass, c.switchOn ? 1.0f : 0.0f) }, hostBlocks);

        // The processed signal: a module that is on throughout.
        const int referenceStart = 0;
        HostedVibrato b (fs, switchedTo (true, curve::zero)), b2 (fs, switchedTo (true, curve::zero));
        const auto p = renderPair (b, b2, c.stereo, tail (x1, referenceStart), tail (x2, referenceStart), {}, hostBlocks);
        const int atSwitch = switchAt - referenceStart;

        // Before the switch: the untouched input, or the processed signal.
        if (c.switchOn)
            EXPECT_TRUE (sameSamples (y.left, 0, x1, 0, switchAt));
        else
            EXPECT_TRUE (sameSamples (y.left, 0, p.left, 0, switchAt));

        // The gain that rises goes up by 1 / length per sample from 0, the other falls with it.
        const auto gains = measureMix (tail (y.left, referenceStart), tail (x1, referenceStart), p.left,
                                       tail (y.right, referenceStart), tail (x2, referenceStart), p.right, atSwitch, F + 1);
        auto expectedWet = [&] (int k) { return c.switchOn ? (double) k / F : 1.0 - (double) k / F; };
        EXPECT_LT (worstGainError (gains.wet, expectedWet), 1e-4);
        EXPECT_LT (worstGainError (gains.dry, [&] (int k) { return 1.0 - expectedWet (k); }), 1e-4);
        // (Samples where the two renders are too alike to tell the gains apart are skipped.)
        EXPECT_GE (solved (gains.wet), c.switchOn ? 10 : 4 * F / 5);
        EXPECT_GE (solved (gains.dry), 4 * F / 5);

        // Then the processed signal alone, the same as the reference's to the last bit, or the
        // untouched input.
        const int settled = switchAt + F + 2;
        const auto& after1 = c.switchOn ? p.left : x1;
        const auto& after2 = c.switchOn ? p.right : x2;
        const int offset = c.switchOn ? referenceStart : 0;
        EXPECT_TRUE (sameSamples (y.left, settled, after1, settled - offset, n - settled));
        EXPECT_TRUE (sameSamples (y.right, settled, after2, settled - offset, n - settled));
    }
}

TEST (AutoVibratoCrossfade, SwitchDuringAFadeReversesItFromTheGainsReached)
{
    // Switched at block starts 128 samples apart (64-sample blocks), inside the 198-sample fade.
    const double fs = 44100.0;
    const int F = 198, first = 64 * 64, second = first + 128, n = first + 4096;
    const std::vector<int> blocks { 64 };

    for (const bool startOn : { true, false })
    {
        SCOPED_TRACE (startOn ? "off, then on again" : "on, then off again");
        // Silence while bypassed, so that a module on throughout renders the processed signal.
        auto x1 = lowPassedNoise (n, fs, 3000.0, 0.3, 3), x2 = lowPassedNoise (n, fs, 3000.0, 0.3, 4);
        if (! startOn)
            for (auto* x : { &x1, &x2 })
                std::fill (x->begin(), x->begin() + first, 0.0f);
        const std::vector<HostEvent> events { parameterAt (first, AutoVibrato::onBypass, startOn ? 0.0f : 1.0f),
                                              parameterAt (second, AutoVibrato::onBypass, startOn ? 1.0f : 0.0f) };
        HostedVibrato a (fs, switchedTo (startOn, curve::zero)), a2 (fs, switchedTo (startOn, curve::zero));
        const auto y = renderPair (a, a2, true, x1, x2, events, blocks);

        // The processed signal: a module that is on throughout.
        const int referenceStart = 0;
        HostedVibrato b (fs, switchedTo (true, curve::zero)), b2 (fs, switchedTo (true, curve::zero));
        const auto p = renderPair (b, b2, true, tail (x1, referenceStart), tail (x2, referenceStart), {}, blocks);

        const int from = first - referenceStart;
        const auto gains = measureMix (tail (y.left, referenceStart), tail (x1, referenceStart), p.left,
                                       tail (y.right, referenceStart), tail (x2, referenceStart), p.right, from, 254);
        // A V of the wet gain: away by 128 steps of 1/198, back by as many, no jump at the turn.
        auto expectedWet = [&] (int k) {
            const double away = (double) std::min (k, 128) / F, back = (double) std::max (k - 128, 0) / F;
            const double wet = 1.0 - away + back;
            return startOn ? std::min (wet, 1.0) : 1.0 - std::min (wet, 1.0);
        };
        EXPECT_LT (worstGainError (gains.wet, expectedWet), 2e-4);
        EXPECT_LT (worstGainError (gains.dry, [&] (int k) { return 1.0 - expectedWet (k); }), 2e-4);
        EXPECT_GE (solved (gains.wet), startOn ? 200 : 50);   // after a switch-on from bypass, from 4 ms on
        double worstSum = 0.0;
        for (size_t k = 0; k < gains.wet.size(); ++k)
            if (! std::isnan (gains.wet[k]))
                worstSum = std::max (worstSum, std::abs (gains.wet[k] + gains.dry[k] - 1.0));
        EXPECT_LT (worstSum, 1e-4);

        // Back where it started about 128 samples after the second switch: processed signal alone,
        // or the untouched input.
        const int settled = second + 130;
        if (startOn)
            EXPECT_TRUE (sameSamples (y.left, settled, p.left, settled - referenceStart, n - settled));
        else
            EXPECT_TRUE (sameSamples (y.left, settled, x1, settled, n - settled));
    }
}

TEST (AutoVibratoCrossfade, FinishedFadeOutKeepsTheLineFedForTheNextSwitchOn)
{
    // After a complete fade-out the input passes untouched while the delay lines (behind the input
    // high-pass) go on taking it in; the oscillator, the detectors and the output filter start
    // afresh. A switch-on therefore sounds exactly like that of a module that was off from the
    // start on the same input, and its processed part carries the signal from the first sample
    // instead of the silence of an emptied line.
    struct Case
    {
        float depthValue;
        int delaySamples;   // whole samples of a delay of 4 ms + depth at 44.1 kHz
        bool stereo;
    };
    const double fs = 44100.0;
    const int F = 198, off = 16 * 512, on = off + 16 * 512, n = on + 8192;
    for (const auto c : { Case { curve::zero, 176, false }, Case { curve::half, 264, false }, Case { curve::half, 264, true } })
    {
        SCOPED_TRACE (::testing::Message() << "delay " << c.delaySamples << " samples" << (c.stereo ? ", stereo" : ", mono"));
        const auto x1 = lowPassedNoise (n, fs, 3000.0, 0.3, 5), x2 = lowPassedNoise (n, fs, 3000.0, 0.3, 6);
        HostedVibrato a (fs, switchedTo (true, c.depthValue)), a2 (fs, switchedTo (true, c.depthValue));
        const auto y = renderPair (a, a2, c.stereo, x1, x2,
                                   { parameterAt (off, AutoVibrato::onBypass, 0.0f), parameterAt (on, AutoVibrato::onBypass, 1.0f) },
                                   hostBlocks);

        // The fade-out ends inside its block; from there the input passes untouched.
        EXPECT_TRUE (sameSamples (y.left, off + F + 2, x1, off + F + 2, on - off - F - 2));
        EXPECT_TRUE (sameSamples (y.right, off + F + 2, x2, off + F + 2, on - off - F - 2));

        // Switched on again: the same samples as a module off from the start, switched on there.
        HostedVibrato b (fs, switchedTo (false, c.depthValue)), b2 (fs, switchedTo (false, c.depthValue));
        const auto z = renderPair (b, b2, c.stereo, x1, x2, { parameterAt (on, AutoVibrato::onBypass, 1.0f) }, hostBlocks);
        EXPECT_TRUE (sameSamples (y.left, on, z.left, on, n - on));
        EXPECT_TRUE (sameSamples (y.right, on, z.right, on, n - on));

        // The processed part is there before the delay has passed since the switch-on.
        double processedPart = 0.0;
        for (int k = 20; k < c.delaySamples; ++k)
        {
            const double dry = 1.0 - (double) std::min (k, F) / F;
            processedPart = std::max (processedPart, std::abs ((double) y.left[(size_t) (on + k)] - dry * x1[(size_t) (on + k)]));
        }
        EXPECT_GT (processedPart, 0.05);
    }
}

TEST (AutoVibratoCrossfade, SwitchingOnAndOffIsClickFree)
{
    // A 440 Hz sine through the plug-in's default sweep: the sharpest bend of the output (its peak
    // second difference) around a switch-on or switch-off stays within that of the steady effect
    // plus what the corners of a linear crossfade add. An emptied line would let the processed
    // signal jump in at once 4 ms into the fade-in.
    struct Case
    {
        double sampleRate;
        bool stereo;
    };
    for (const auto c : { Case { 44100.0, false }, Case { 48000.0, true }, Case { 96000.0, false } })
    {
        SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz" << (c.stereo ? ", stereo" : ", mono"));
        const double fs = c.sampleRate;
        const int off = samplesFor (0.6, fs), on = samplesFor (0.8, fs), n = samplesFor (1.0, fs);
        const auto x = sine (440.0, fs, 0.5, n);
        auto settings = plainVibrato();
        settings[AutoVibrato::depthAmount] = 0.36598f;   // the plug-in's default depth, about 1 ms
        settings[AutoVibrato::rateFreq] = 0.76973f;      // and rate, about 5.4 Hz
        HostedVibrato a (fs, settings), a2 (fs, settings);
        const auto y = renderPair (a, a2, c.stereo, x, x,
                                   { parameterAt (off, AutoVibrato::onBypass, 0.0f), parameterAt (on, AutoVibrato::onBypass, 1.0f) },
                                   hostBlocks)
                           .left;

        auto peakSecondDifference = [&] (int from, int to) {
            double worst = 0.0;
            for (int i = std::max (from, 1); i < to - 1; ++i)
                worst = std::max (worst, std::abs ((double) y[(size_t) (i + 1)] - 2.0 * y[(size_t) i] + y[(size_t) (i - 1)]));
            return worst;
        };
        const int window = samplesFor (0.02, fs);
        const double steady = peakSecondDifference (samplesFor (0.3, fs), off);
        const double atSwitchOff = peakSecondDifference (off - 8, off + window);
        const double atSwitchOn = peakSecondDifference (on - 8, on + window);
        // The fade's own corners add at most the step of its gains times the difference of the
        // two signals (at most twice the amplitude).
        const int fadeLength = (int) ((float) fs * 0.0045f);
        const double bound = steady + 2.0 * 0.5 / fadeLength;
        EXPECT_LT (atSwitchOff, bound);
        EXPECT_LT (atSwitchOn, bound) << "steady " << steady << ", at the switch-on " << atSwitchOn;
    }
}
