// Rendered-signal tests of the tempo-locked sweep: with SyncOn the oscillator makes one cycle per
// note division at the host tempo, and a tempo change reaches it from the next block on, gliding.

#include "AutoVibratoRig.h"

#include <gtest/gtest.h>

using namespace wobbleton::test;

namespace
{
constexpr double fs = 44100.0;
constexpr double depthMs = 0.5;   // DepthAmount 0.25: small bends even at the fastest divisions
constexpr double midMs = centreDelayMs + depthMs / 2.0;

Settings syncedTo (float divisionValue, bool syncOn = true)
{
    auto s = plainVibrato();
    s[AutoVibrato::syncOn] = syncOn ? 1.0f : 0.0f;
    s[AutoVibrato::rateFreqSync] = divisionValue;
    s[AutoVibrato::depthAmount] = curve::quarter;
    return s;
}

/** Sweep rate of a render of clicks, from the spacing of its mid-level crossings (half periods). */
double measuredRateHz (const Settings& settings, float bpm, double expectedHz)
{
    const int n = (int) (fs * (1.6 / expectedHz + 0.1));
    HostedVibrato vibrato (fs, settings, bpm);
    const auto track = clickDelayMs (vibrato, n, probeCentres (0, n - msToSamples (10.0, fs), 48));
    const auto c = crossings (track, midMs);
    if (c.size() < 2)
        return 0.0;
    return 0.5 * (double) (c.size() - 1) / ((c.back().position - c.front().position) / fs);
}
/** Adjacent divisions lie at least 12 % apart. The oscillator's single-precision phase makes slow
    sweeps drift by up to half a percent (0.4 % measured at 0.125 Hz); from 1 Hz up the rate is
    read within 0.02 %, close enough to tell the three-decimal triplet lengths (1/32T: 0.166 eighth
    notes, 0.4 % off 1/6). */
double rateTolerance (double hz) { return (hz < 1.0 ? 0.01 : 0.002) * hz; }
} // namespace

TEST (AutoVibratoTempoSync, EveryDivisionSweepsOncePerNoteLengthAtTheHostTempo)
{
    // At 240 bpm a quarter note lasts 0.25 s, so a division of e eighth notes sweeps at 8 / e Hz.
    const float bpm = 240.0f;
    struct Division
    {
        const char* name;
        double eighths;
    };
    const Division divisions[19] {
        { "8/1", 64.0 },   { "4/1", 32.0 },   { "2/1", 16.0 },   { "1/1", 8.0 },    { "1/2D", 6.0 },
        { "1/2", 4.0 },    { "1/2T", 2.666 }, { "1/4D", 3.0 },   { "1/4", 2.0 },    { "1/4T", 1.333 },
        { "1/8D", 1.5 },   { "1/8", 1.0 },    { "1/8T", 0.666 }, { "1/16D", 0.75 }, { "1/16", 0.5 },
        { "1/16T", 0.333 }, { "1/32D", 0.375 }, { "1/32", 0.25 }, { "1/32T", 0.166 },
    };
    for (int index = 0; index < 19; ++index)
    {
        const auto& d = divisions[index];
        SCOPED_TRACE (d.name);
        const double expected = 8.0 / d.eighths;
        EXPECT_NEAR (measuredRateHz (syncedTo ((float) index / 18.0f), bpm, expected), expected, rateTolerance (expected));
    }
}

TEST (AutoVibratoTempoSync, RateFollowsTheTempoAndDivisionValue)
{
    struct Case
    {
        const char* name;
        float bpm;
        float divisionValue;
        bool syncOn;
        double expectedHz;
    };
    const Case cases[] {
        { "1/4 at 120 bpm", 120.0f, 8.0f / 18.0f, true, 2.0 },
        { "1/2D at 90 bpm", 90.0f, 4.0f / 18.0f, true, 0.5 },
        { "1/16 at 140 bpm", 140.0f, 14.0f / 18.0f, true, 1.0 / (60.0 / 140.0 * 0.25) },
        { "value 0.5 is 1/4T", 120.0f, 0.5f, true, 1.0 / (0.5 * 1.333 * 0.5) },
        { "value 0.45 is 1/4 (8.1 rounds down)", 120.0f, 0.45f, true, 2.0 },
        { "SyncOn clear: RateFreq's 2 Hz at any tempo", 60.0f, 14.0f / 18.0f, false, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (measuredRateHz (syncedTo (c.divisionValue, c.syncOn), c.bpm, c.expectedHz), c.expectedHz,
                     rateTolerance (c.expectedHz));
    }
}

namespace
{
/** LFO phase in cycles read at sample n, for a rate r1 that changes to r2 from sample changeAt on,
    gliding linearly over `glide` samples (the first step applies at changeAt). */
double glidedCycles (double n, double r1, double r2, double changeAt, double glide)
{
    double sum;
    if (n <= changeAt)
        sum = n * r1;
    else if (n <= changeAt + glide)
    {
        const double k = n - changeAt;
        sum = n * r1 + (r2 - r1) / glide * k * (k + 1.0) / 2.0;
    }
    else
        sum = (changeAt + glide) * r1 + (r2 - r1) * (glide + 1.0) / 2.0 + (n - changeAt - glide) * r2;
    return sum / fs;
}

double worstPhaseError (const Track& track, double r1, double r2, double changeAt)
{
    double worst = 0.0;
    const auto c = crossings (track, midMs);
    for (size_t i = 0; i < c.size(); ++i)
        worst = std::max (worst, std::abs (wrappedCycles (glidedCycles (c[i].position, r1, r2, changeAt, 2048.0),
                                                          0.25 + 0.5 * (double) i)));
    return c.empty() ? 1.0 : worst;
}
} // namespace

TEST (AutoVibratoTempoSync, TempoChangeReachesTheSweepFromTheNextBlock)
{
    // "1/4" at 60 bpm sweeps at 1 Hz; the host then reports 240 bpm before a block. The sweep must
    // glide to 4 Hz from that block's first sample, over the 2048-sample glide of 44.1 kHz: a change
    // one block (512 samples) later or earlier ends 0.035 cycles away.
    struct Case
    {
        const char* name;
        bool syncOn;
        std::vector<int> pattern;
        double r1, r2;
    };
    const Case cases[] {
        { "SyncOn, 512-sample blocks", true, { 512 }, 1.0, 4.0 },
        { "SyncOn, irregular blocks", true, irregularBlocks, 1.0, 4.0 },
        { "SyncOn clear: the tempo does not matter", false, { 512 }, 2.0, 2.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto blocks = splitIntoBlocks ((int) fs * 2, c.pattern);
        // The first block starting at or after 0.6 s, and the one after it.
        size_t k = 0;
        while (blocks[k].start < (int) (0.6 * fs))
            ++k;
        const int changeAt = blocks[k].start, nextBlock = blocks[k + 1].start, previousBlock = blocks[k - 1].start;

        HostedVibrato vibrato (fs, syncedTo (8.0f / 18.0f, c.syncOn), 60.0f);
        const int n = changeAt + (int) fs;
        const auto track = clickDelayMs (vibrato, n, probeCentres (0, n - msToSamples (10.0, fs), 48),
                                         { tempoAt (changeAt, 240.0f) }, c.pattern);

        EXPECT_LT (worstPhaseError (track, c.r1, c.r2, changeAt), 0.004);
        // The neighbouring blocks' models, where they lie far enough apart to tell.
        for (const int other : { previousBlock, nextBlock })
        {
            if (c.r1 != c.r2 && std::abs (other - changeAt) >= 256)
            {
                EXPECT_GT (worstPhaseError (track, c.r1, c.r2, other), 0.5 * (c.r2 - c.r1) * std::abs (other - changeAt) / fs);
            }
        }
    }
}
