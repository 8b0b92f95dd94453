#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dsp/ModulatingDelayLine.h"

namespace
{
    // A line at rest on its targets (empty, write position 0).
    std::unique_ptr<ModulatingDelayLine> makeLine (float sampleRateHz, float delayMs, float depthMs)
    {
        auto line = std::make_unique<ModulatingDelayLine>();
        line->setSampleRate (sampleRateHz);
        line->setDelayMs (delayMs);
        line->setDepthMs (depthMs);
        line->snapToTargets();
        return line;
    }

    std::vector<double> render (ModulatingDelayLine& line, const std::vector<double>& input, float modulation)
    {
        std::vector<double> output;
        for (double x : input)
        {
            double io = x;
            double out = -123.0;
            line.processSample (&io, &out, modulation);
            EXPECT_EQ (io, out);
            output.push_back (io);
        }
        return output;
    }

    std::vector<double> impulse (int length)
    {
        std::vector<double> signal (static_cast<size_t> (length), 0.0);
        signal[0] = 1.0;
        return signal;
    }

    // 1, 2, 3, ...: the value read back tells where in the signal the line read.
    std::vector<double> rampSignal (int length, double start = 1.0)
    {
        std::vector<double> signal;
        for (int i = 0; i < length; ++i)
            signal.push_back (start + i);
        return signal;
    }
}

TEST (ModulatingDelayLine, CentreDelayOf4MsAt44kInterpolatesBetweenSamples176And177)
{
    // Away from the buffer start, where the single-precision read position is finest.
    auto line = makeLine (44100.0f, 4.0f, 0.0f);
    render (*line, std::vector<double> (1000, 0.0), 0.0f);
    const auto out = render (*line, impulse (400), 0.0f);

    // 4 ms = 176.4 samples: the impulse is split 60/40 between 176 and 177 samples back.
    EXPECT_NEAR (out[176], 0.6, 1e-4);
    EXPECT_NEAR (out[177], 0.4, 1e-4);
    for (size_t i = 0; i < out.size(); ++i)
        if (i != 176 && i != 177)
            ASSERT_EQ (out[i], 0.0) << "sample " << i;
}

TEST (ModulatingDelayLine, TotalDelayIsCentrePlusModulationTimesDepth)
{
    // At 1000 Hz one millisecond is one sample.
    struct Case { float delayMs; float depthMs; float modulation; int expectedDelay; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0 },      // write before read: no delay returns the input itself
        { 5.0f, 0.0f, 0.0f, 5 },
        { 5.0f, 20.0f, 0.5f, 15 },
        { 4.0f, 20.0f, 1.0f, 24 },
        { 2000.0f, 100.0f, 1.0f, 2100 },   // the longest: 10 ms left in a 2110 ms buffer
    };

    for (const auto& c : cases)
    {
        auto line = makeLine (1000.0f, c.delayMs, c.depthMs);
        const auto out = render (*line, impulse (2200), c.modulation);
        EXPECT_NEAR (out[static_cast<size_t> (c.expectedDelay)], 1.0, 1e-3)
            << c.delayMs << " ms + " << c.modulation << " x " << c.depthMs << " ms";
    }
}

TEST (ModulatingDelayLine, BufferHolds2110MsInWholeSamples)
{
    // Run a ramp through more than one buffer length, move the write position back to 0 and read
    // 1 ms back: the read wraps to the end of the buffer, onto the value written there.
    struct Case { float sampleRateHz; int bufferSize; };
    const Case cases[] = { { 1000.0f, 2110 }, { 44100.0f, 93051 }, { 48000.0f, 101280 } };

    for (const auto& c : cases)
    {
        auto line = makeLine (c.sampleRateHz, 1.0f, 0.0f);
        render (*line, rampSignal (c.bufferSize + 1000), 0.0f);
        line->initState();
        const double readBack = render (*line, { 0.0 }, 0.0f)[0];

        const double oneMsInSamples = 0.001f * c.sampleRateHz;
        EXPECT_NEAR (readBack, c.bufferSize - oneMsInSamples + 1.0, 0.01) << c.sampleRateHz << " Hz";
    }
}

TEST (ModulatingDelayLine, ReadingBeforePositionZeroInterpolatesWithTheLastEntry)
{
    // 1000 Hz: 2110 entries. Fill them with 1..2110, rewind, and read half a sample back: the read
    // position -0.5 becomes 2109.5, halfway between the last entry (2110) and entry 0 (new input).
    auto line = makeLine (1000.0f, 0.5f, 0.0f);
    render (*line, rampSignal (2110), 0.0f);
    line->initState();

    const double readBack = render (*line, { 5000.0 }, 0.0f)[0];
    EXPECT_NEAR (readBack, 0.5 * 2110.0 + 0.5 * 5000.0, 0.05);
}

TEST (ModulatingDelayLine, WritePositionResetsKeepOrClearTheBufferAsNamed)
{
    // Rewinding with recalculate or initState keeps the old contents (1 ms back is the last
    // entry, 2110); clearState and snapToTargets empty the buffer.
    struct Case { const char* name; void (*rewind) (ModulatingDelayLine&); double expected; };
    const Case cases[] = {
        { "recalculate",   [] (ModulatingDelayLine& l) { l.recalculate(); },   2110.0 },
        { "initState",     [] (ModulatingDelayLine& l) { l.initState(); },     2110.0 },
        { "clearState",    [] (ModulatingDelayLine& l) { l.clearState(); },    0.0 },
        { "snapToTargets", [] (ModulatingDelayLine& l) { l.snapToTargets(); }, 0.0 },
    };

    for (const auto& c : cases)
    {
        auto line = makeLine (1000.0f, 1.0f, 0.0f);
        render (*line, rampSignal (2110), 0.0f);
        c.rewind (*line);
        EXPECT_NEAR (render (*line, { 0.0 }, 0.0f)[0], c.expected, 1e-3) << c.name;
    }
}

TEST (ModulatingDelayLine, TargetsAreClampedToTheMaximumDelayAndDepth)
{
    ModulatingDelayLine line;
    line.setDepthMs (150.0f);
    line.setDelayMs (2500.0f);
    EXPECT_EQ (line.getDepthMs(), 100.0f);
    EXPECT_EQ (line.getDelayMs(), 2000.0f);

    line.setDepthMs (20.0f);
    line.setDelayMs (4.0f);
    EXPECT_EQ (line.getDepthMs(), 20.0f);
    EXPECT_EQ (line.getDelayMs(), 4.0f);
}

TEST (ModulatingDelayLine, DepthGlideLandsExactlyOnTheTargetAfterOneRampLength)
{
    // Two lines fed the same ramp: one glides from 2 to 10 ms of depth, the other sits at 10 ms.
    // Their outputs agree bit for bit from the glide's last sample on.
    struct Case { float sampleRateHz; int rampLength; };
    const Case cases[] = { { 44100.0f, 2048 }, { 96000.0f, 4096 } };

    for (const auto& c : cases)
    {
        auto gliding = makeLine (c.sampleRateHz, 0.0f, 2.0f);
        auto settled = makeLine (c.sampleRateHz, 0.0f, 10.0f);
        const auto prefill = rampSignal (1000);
        render (*gliding, prefill, 1.0f);
        render (*settled, prefill, 1.0f);

        gliding->setDepthMs (10.0f);
        gliding->restartDepthRamp();

        const auto signal = rampSignal (c.rampLength + 100, 1001.0);
        const auto glidingOut = render (*gliding, signal, 1.0f);
        const auto settledOut = render (*settled, signal, 1.0f);

        const auto n = static_cast<size_t> (c.rampLength);
        EXPECT_NE (glidingOut[n - 2], settledOut[n - 2]) << c.sampleRateHz << " Hz";
        for (size_t i = n - 1; i < glidingOut.size(); ++i)
            ASSERT_EQ (glidingOut[i], settledOut[i]) << c.sampleRateHz << " Hz, sample " << i;

        // Halfway the depth is 6 ms: the ramp signal comes back 6 ms (in samples) lower.
        const size_t half = n / 2 - 1;
        EXPECT_NEAR (signal[half] - glidingOut[half], 0.006 * c.sampleRateHz, 0.01) << c.sampleRateHz << " Hz";
    }
}

TEST (ModulatingDelayLine, RunningGlideKeepsItsStepAndJumpsToALaterTargetAtItsEnd)
{
    auto line = makeLine (1000.0f, 0.0f, 0.0f);   // 1024-sample depth glide at 1000 Hz
    render (*line, rampSignal (200), 1.0f);

    line->setDepthMs (64.0f);
    line->restartDepthRamp();
    auto out = render (*line, rampSignal (512, 201.0), 1.0f);
    EXPECT_NEAR (rampSignal (512, 201.0)[511] - out[511], 32.0, 1e-3);   // 512 of 1024 steps

    line->setDepthMs (10.0f);   // no restart
    out = render (*line, rampSignal (512, 713.0), 1.0f);
    EXPECT_NEAR (712.0 + 511 - out[510], 63.9375, 1e-3);   // old step up to the last sample
    EXPECT_NEAR (712.0 + 512 - out[511], 10.0, 1e-3);      // then the new target at once
}

TEST (ModulatingDelayLine, StereoFormUsesItsOwnBufferAndModulationPerChannel)
{
    auto line = makeLine (1000.0f, 3.0f, 10.0f);
    std::vector<double> lefts, rights;
    for (int i = 0; i < 40; ++i)
    {
        double left = i == 0 ? 1.0 : 0.0;
        double right = i == 0 ? -1.0 : 0.0;
        double outLeft = 0.0, outRight = 0.0;
        line->processStereoSample (&left, &right, &outLeft, &outRight, 0.0f, 1.0f);
        lefts.push_back (left);
        rights.push_back (right);
    }

    EXPECT_NEAR (lefts[3], 1.0, 1e-4);
    EXPECT_NEAR (rights[13], -1.0, 1e-4);
    EXPECT_NEAR (lefts[13], 0.0, 1e-4);
    EXPECT_NEAR (rights[3], 0.0, 1e-4);
}

TEST (ModulatingDelayLine, NewShorterBufferRestartsAWritePositionBeyondItsEnd)
{
    // 5000 samples at 44100 Hz leave the write position far beyond the 2110 entries of a
    // 1000 Hz buffer; the line must go on writing inside the new buffer.
    auto line = makeLine (44100.0f, 2.0f, 0.0f);
    render (*line, rampSignal (5000), 0.0f);

    line->setSampleRate (1000.0f);
    const auto out = render (*line, impulse (10), 0.0f);
    EXPECT_NEAR (out[2], 1.0, 1e-3);
}

TEST (ModulatingDelayLine, BeatPositionPlacesTheWritePositionOnTheBeatGrid)
{
    // At 1000 Hz and 120 bpm a beat is 500 samples: position 1250 is 250 into a beat. A position
    // before the start (a pre-roll) starts writing at 0. Probe: write 1..300, rewind to 0 and read
    // 1800 ms back, i.e. entry 310.
    struct Case { int samplePosition; double expected; };
    const Case cases[] = { { 1250, 61.0 }, { -777, 0.0 }, { 60, 251.0 } };

    for (const auto& c : cases)
    {
        auto line = makeLine (1000.0f, 1800.0f, 0.0f);
        render (*line, rampSignal (3000, 9000.0), 0.0f);   // old contents, to be emptied
        line->resetToBeatPosition (c.samplePosition, 120);
        render (*line, rampSignal (300), 0.0f);
        line->initState();
        EXPECT_NEAR (render (*line, { 0.0 }, 0.0f)[0], c.expected, 1e-2) << "position " << c.samplePosition;
    }
}
