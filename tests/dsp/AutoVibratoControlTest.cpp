/*
 * Tests the control side of AutoVibrato: its parameter table, the mapping of values to depth,
 * level and LFO rate, tempo sync, the bypass crossfade, buffer growth, channel handling,
 * allocation during processing and the message sent when StereoOn changes. Every test drives the
 * module in the processor's order. That order is sample rate, prepare, reset, tempo, all 14
 * values, then initialise. Later changes go through setParameter followed by parameterChanged.
 * Internal state that the public interface does not show is read through AutoVibratoTestProbe. The
 * allocation counter observes global operator new on the test thread.
 */
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dsp/AutoVibrato.h"
#include "AllocationCounter.h"
#include "AutoVibratoTestProbe.h"

namespace
{
    using Probe = AutoVibratoTestProbe;
    using Values = std::array<float, 14>;

    Values defaultValues()
    {
        // The order follows the parameter indices. RateFreqSync at 1/6 gives 1/6 × 18 = 3, the
        // "1/1" division.
        return { 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f / 6.0f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f };
    }

    // The processor's preparation and synchronisation order.
    void prepareAndSync (AutoVibrato& module, float sampleRateHz, const Values& values,
                         float bpm = 120.0f, int blockSize = 512)
    {
        // setParameter only stores values; initialise applies them all at once. It does so without
        // the crossfade that parameterChanged would start (see
        // InitialiseAppliesTheSwitchWithoutAFade).
        module.setSampleRate (sampleRateHz);
        module.prepare (blockSize, true);
        module.reset();
        module.setBpm (bpm);
        for (int i = 0; i < 14; ++i)
            module.setParameter (i, values[static_cast<size_t> (i)]);
        module.initialise();
    }

    void change (AutoVibrato& module, int index, float value)
    {
        // Both calls are needed: the stored value alone does not start a crossfade.
        // parameterChanged is what acts on it.
        module.setParameter (index, value);
        module.parameterChanged (index);
    }

    // The signal is taken by value and processed in place, so the caller's vector stays as it was
    // and can feed several modules.
    std::vector<float> renderMono (AutoVibrato& module, std::vector<float> signal)
    {
        module.processMono (signal.data(), static_cast<int> (signal.size()));
        return signal;
    }

    std::vector<float> ones (int numSamples) { return std::vector<float> (static_cast<size_t> (numSamples), 1.0f); }

    std::vector<float> testSignal (int numSamples)
    {
        std::vector<float> signal;
        for (int i = 0; i < numSamples; ++i)
            signal.push_back (0.5f * std::sin (0.05f * i) * (i % 3000 < 1500 ? 1.0f : 0.1f));
        return signal;
    }

    // With Level 0 the processed signal is silent, so a constant 1 at the input renders the dry
    // gain of the crossfade, sample by sample.
    Values silentWetValues (bool effectOn)
    {
        auto values = defaultValues();
        values[AutoVibrato::onBypass] = effectOn ? 1.0f : 0.0f;
        values[AutoVibrato::level] = 0.0f;
        return values;
    }

    float syncedRate (float rateFreqSync, float bpm = 120.0f)
    {
        // Each call uses a fresh module at 44100 Hz with SyncOn set, so no earlier tempo or
        // division carries over.
        AutoVibrato module;
        auto values = defaultValues();
        values[AutoVibrato::syncOn] = 1.0f;
        values[AutoVibrato::rateFreqSync] = rateFreqSync;
        prepareAndSync (module, 44100.0f, values, bpm);
        return Probe::lfoRateHz (module);
    }

    // A float whose single-precision product with 18 is exactly the given value.
    float valueWithProductOf18 (float product)
    {
        // The quotient may round so that × 18 misses the target, for example 8.499999 instead of
        // 8.5. The loop then moves one representable step at a time towards the target, at most 8
        // times. If the target is never hit, EXPECT_EQ records a failure.
        float value = product / 18.0f;
        for (int step = 0; step < 8 && value * 18.0f != product; ++step)
            value = std::nextafter (value, value * 18.0f < product ? 1.0f : 0.0f);
        EXPECT_EQ (value * 18.0f, product);
        return value;
    }
}

TEST (AutoVibratoControl, ParameterTableNamesAndDefaults)
{
    struct Row { const char* name; float defaultValue; };
    const Row table[] = {
        { "OnBypass", 1.0f }, { "LinkOn", 0.0f }, { "RateSensitivity", 0.5f }, { "RateRise", 0.5f },
        { "RateInvertOn", 0.0f }, { "RateFreq", 0.5f }, { "RateFreqSync", 0.16666667f },
        { "DepthSensitivity", 0.5f }, { "DepthRise", 0.5f }, { "DepthInvertOn", 0.0f },
        { "DepthAmount", 0.5f }, { "Level", 0.5f }, { "StereoOn", 0.0f }, { "SyncOn", 0.0f },
    };

    AutoVibrato module;
    ASSERT_EQ (module.getNumParameters(), 14);
    for (int i = 0; i < 14; ++i)
    {
        // The table sets the index order that defaultValues and the index constants rely on.
        EXPECT_STREQ (module.getParameterName (i), table[i].name) << "index " << i;
        EXPECT_EQ (module.getDefaultParameterValue (i), table[i].defaultValue) << "index " << i;
        // Right after construction, each stored value equals its default.
        EXPECT_EQ (module.getParameter (i), table[i].defaultValue) << "index " << i;
    }

    // Indices outside 0..13 give an empty name and a default of 0 rather than failing.
    for (int index : { -1, 14, 99 })
    {
        EXPECT_STREQ (module.getParameterName (index), "") << "index " << index;
        EXPECT_EQ (module.getDefaultParameterValue (index), 0.0f) << "index " << index;
    }
}

TEST (AutoVibratoControl, ConstructionInstallsTheDefaultSettings)
{
    AutoVibrato module;
    EXPECT_TRUE (Probe::effectOn (module));
    // Construction already maps the defaults: DepthAmount 0.5 gives 2 ms and Level 0.5 gives a
    // gain of 1.
    EXPECT_FLOAT_EQ (Probe::depthAmountMs (module), 2.0f);
    EXPECT_FLOAT_EQ (Probe::levelGain (module), 1.0f);
    EXPECT_FALSE (Probe::syncOn (module));
    EXPECT_EQ (Probe::bypassState (module), 0);   // nothing is processed before initialise
}

TEST (AutoVibratoControl, SetParameterStoresTheValueAndIgnoresUnknownIndices)
{
    AutoVibrato module;
    for (int i = 0; i < 14; ++i)
    {
        // The values run from 0.25 to 0.64 and are read back unchanged. An index of -1 or 14 is
        // then ignored without touching any stored value.
        module.setParameter (i, 0.25f + 0.03f * i);
        EXPECT_EQ (module.getParameter (i), 0.25f + 0.03f * i) << "index " << i;
    }

    module.setParameter (-1, 0.9f);
    module.setParameter (14, 0.9f);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (module.getParameter (i), 0.25f + 0.03f * i) << "index " << i;
}

// 0.5 itself counts as off. Only setParameter is called, so these flags follow the stored value at
// once, unlike the bypass crossfade state.
TEST (AutoVibratoControl, SwitchesAreOnOnlyStrictlyAboveOneHalf)
{
    struct Case { float value; bool on; };
    const Case cases[] = { { 0.0f, false }, { 0.5f, false }, { 0.50001f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        AutoVibrato module;
        module.setParameter (AutoVibrato::onBypass, c.value);
        module.setParameter (AutoVibrato::linkOn, c.value);
        module.setParameter (AutoVibrato::syncOn, c.value);
        EXPECT_EQ (Probe::effectOn (module), c.on) << c.value;
        EXPECT_EQ (Probe::linkOn (module), c.on) << c.value;
        EXPECT_EQ (Probe::syncOn (module), c.on) << c.value;
    }
}

// The mapping is not linear: the midpoint 0.5 gives 2 ms of a 20 ms range, 2 Hz of a 20 Hz range,
// and unity gain. The tolerance is relative, 1e-6 × (1 + expected).
TEST (AutoVibratoControl, ControlCurveMapsDepthLevelAndFreeRate)
{
    struct Case { int index; float value; float (*read) (const AutoVibrato&); float expected; };
    const Case cases[] = {
        { AutoVibrato::depthAmount, 0.0f, &Probe::depthAmountMs, 0.0f },
        { AutoVibrato::depthAmount, 0.5f, &Probe::depthAmountMs, 2.0f },
        { AutoVibrato::depthAmount, 1.0f, &Probe::depthAmountMs, 20.0f },
        { AutoVibrato::level,       0.0f, &Probe::levelGain,     0.0f },
        { AutoVibrato::level,       0.5f, &Probe::levelGain,     1.0f },
        { AutoVibrato::level,       1.0f, &Probe::levelGain,     2.0f },
        { AutoVibrato::rateFreq,    0.0f, &Probe::lfoRateHz,     0.01f },   // the floor, not 0
        { AutoVibrato::rateFreq,    0.5f, &Probe::lfoRateHz,     2.0f },
        { AutoVibrato::rateFreq,    1.0f, &Probe::lfoRateHz,     20.0f },
    };

    for (const auto& c : cases)
    {
        AutoVibrato module;
        prepareAndSync (module, 44100.0f, defaultValues());
        change (module, c.index, c.value);
        EXPECT_NEAR (c.read (module), c.expected, 1e-6f * (1.0f + c.expected))
            << module.getParameterName (c.index) << " " << c.value;
    }
}

TEST (AutoVibratoControl, TempoSyncGivesOneCyclePerNoteLengthForAll19Divisions)
{
    // At 120 bpm a quarter note lasts 0.5 s. Triplets use their three-decimal lengths
    // (1/2T is 2.666 eighths, not 8/3), so their rates sit slightly above the exact ones.
    struct Row { const char* division; double hzAt120; };
    // An eighth lasts 0.25 s at 120 bpm, so hzAt120 is 4 divided by the note length in eighths.
    // For example, 1/16D is 0.75 eighths, which gives 5.333 Hz.
    const Row rows[19] = {
        { "8/1", 0.0625 },       { "4/1", 0.125 },      { "2/1", 0.25 },        { "1/1", 0.5 },
        { "1/2D", 4.0 / 6.0 },   { "1/2", 1.0 },        { "1/2T", 4.0 / 2.666 }, { "1/4D", 4.0 / 3.0 },
        { "1/4", 2.0 },          { "1/4T", 4.0 / 1.333 }, { "1/8D", 4.0 / 1.5 }, { "1/8", 4.0 },
        { "1/8T", 4.0 / 0.666 }, { "1/16D", 4.0 / 0.75 }, { "1/16", 8.0 },      { "1/16T", 4.0 / 0.333 },
        { "1/32D", 4.0 / 0.375 }, { "1/32", 16.0 },     { "1/32T", 4.0 / 0.166 },
    };

    for (int index = 0; index < 19; ++index)
    {
        // Index i is selected by the value i / 18, so the 19 divisions span 0..1.
        const float rate = syncedRate (static_cast<float> (index) / 18.0f);
        EXPECT_NEAR (rate, rows[index].hzAt120, 2e-6 * rows[index].hzAt120) << rows[index].division;
    }

    // Index 6 is 1/2T: 4 / 2.666 gives about 1.50038 Hz.
    EXPECT_GT (syncedRate (6.0f / 18.0f), 1.5002f);   // not the exact triplet rate of 1.5 Hz
    // At 90 bpm there are 1.5 quarter notes per second, so the 1/4 division gives 1.5 Hz; at 60
    // bpm it gives 1 Hz.
    EXPECT_NEAR (syncedRate (8.0f / 18.0f, 90.0f), 1.5f, 1e-6f);
    EXPECT_NEAR (syncedRate (8.0f / 18.0f, 60.0f), 1.0f, 1e-6f);
}

// The division index is value × 18, rounded half to even. Indices outside 0..18 fall back to 1/4,
// which is 2 Hz at 120 bpm.
TEST (AutoVibratoControl, DivisionIndexRoundsHalfToEvenAndFallsBackToAQuarterNote)
{
    struct Case { const char* what; float value; double expectedHz; };
    // Example: 1.5 × 18 = 27 and -0.5 × 18 = -9; both are out of range and become 1/4.
    const Case cases[] = {
        { "0.5 x 18 = 9, 1/4T",          0.5f,                         4.0 / 1.333 },
        { "8.5 rounds to 8, 1/4",        valueWithProductOf18 (8.5f),  2.0 },
        { "9.5 rounds to 10, 1/8D",      valueWithProductOf18 (9.5f),  4.0 / 1.5 },
        { "just above 8.5 goes to 9",    valueWithProductOf18 (8.5f) * 1.0001f, 4.0 / 1.333 },
        { "index 27 counts as 1/4",      1.5f,                         2.0 },
        { "index -9 counts as 1/4",      -0.5f,                        2.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (syncedRate (c.value), c.expectedHz, 2e-6 * c.expectedHz) << c.what;
}

TEST (AutoVibratoControl, RateNeverFallsBelowTheFloor)
{
    // Zero, negative and NaN tempos all give exactly the 0.01 Hz floor, compared bit for bit.
    EXPECT_EQ (syncedRate (8.0f / 18.0f, 0.0f), 0.01f);    // no tempo: no cycle at all
    EXPECT_EQ (syncedRate (8.0f / 18.0f, -120.0f), 0.01f);
    EXPECT_EQ (syncedRate (8.0f / 18.0f, std::nanf ("")), 0.01f);
}

TEST (AutoVibratoControl, TempoChangeReachesTheRateAtTheNextBlockOnlyWhenSynced)
{
    for (bool synced : { true, false })
    {
        AutoVibrato module;
        auto values = defaultValues();
        values[AutoVibrato::syncOn] = synced ? 1.0f : 0.0f;
        values[AutoVibrato::rateFreqSync] = 8.0f / 18.0f;   // 1/4
        values[AutoVibrato::rateFreq] = 0.5f;               // 2 Hz free
        prepareAndSync (module, 48000.0f, values, 120.0f);
        ASSERT_FLOAT_EQ (Probe::lfoRateHz (module), 2.0f);

        // setBpm only records the tempo; the synced rate is recomputed at the start of the next
        // processing call.
        module.setBpm (60.0f);
        EXPECT_FLOAT_EQ (Probe::lfoRateHz (module), 2.0f) << "synced " << synced;

        // A zero-length block still needs a valid pointer; the one float is never read.
        float unused = 0.0f;
        module.processMono (&unused, 0);   // even an empty block follows the tempo
        EXPECT_FLOAT_EQ (Probe::lfoRateHz (module), synced ? 1.0f : 2.0f) << "synced " << synced;

        module.setBpm (240.0f);
        module.processStereo (&unused, &unused, 0);
        EXPECT_FLOAT_EQ (Probe::lfoRateHz (module), synced ? 4.0f : 2.0f) << "synced " << synced;
    }
}

// The crossfade lasts 4.5 ms, truncated to whole samples. For example, 44100 × 0.0045 = 198.45,
// which becomes 198 samples. Level 0 silences the processed path, so the output shows only the dry
// gain.
TEST (AutoVibratoControl, CrossfadeLasts4Point5MsTruncatedToWholeSamples)
{
    struct Case { float sampleRateHz; int fadeSamples; };
    const Case cases[] = { { 22050.0f, 99 }, { 44100.0f, 198 }, { 48000.0f, 215 },
                           { 88200.0f, 396 }, { 96000.0f, 431 }, { 192000.0f, 863 } };

    for (const auto& c : cases)
    {
        AutoVibrato module;
        prepareAndSync (module, c.sampleRateHz, silentWetValues (true));
        // With the effect on and its output silent, the dry gain is 0 from the first sample.
        ASSERT_EQ (renderMono (module, ones (8)), std::vector<float> (8, 0.0f));

        change (module, AutoVibrato::onBypass, 0.0f);
        const auto dry = renderMono (module, ones (1000));

        // The dry gain rises by 1 / fadeSamples per sample from 0; the sample on which it
        // reaches or passes 1 keeps the stepped value, and the next ones are exactly 1.
        const auto end = static_cast<size_t> (c.fadeSamples);
        EXPECT_EQ (dry[0], 0.0f) << c.sampleRateHz << " Hz";
        // The first step of the dry gain is 1 / fadeSamples, so its inverse gives the fade length
        // (198 at 44100 Hz).
        EXPECT_NEAR (1.0 / dry[1], c.fadeSamples, 1e-3) << c.sampleRateHz << " Hz";
        EXPECT_LT (dry[end - 1], 1.0f) << c.sampleRateHz << " Hz";
        EXPECT_NEAR (dry[end + 1], 1.0f, 1.001f / c.fadeSamples) << c.sampleRateHz << " Hz";
        EXPECT_TRUE (std::all_of (dry.begin() + static_cast<long> (end + 2), dry.end(), [] (float x) { return x == 1.0f; }))
            << c.sampleRateHz << " Hz";
        // After a completed fade-out the state reads 0, the same as a module prepared with the
        // effect off.
        EXPECT_EQ (Probe::bypassState (module), 0) << c.sampleRateHz << " Hz";

        // Switching on again fades back the same way.
        change (module, AutoVibrato::onBypass, 1.0f);
        const auto wet = renderMono (module, ones (1000));
        // A fade-in starts from the dry gain reached, 1, and lowers it by one step per sample. The
        // looser tolerance on the next line allows for the precision lost in 1 − wet[1].
        EXPECT_EQ (wet[0], 1.0f) << c.sampleRateHz << " Hz";
        EXPECT_NEAR (1.0 / (1.0 - wet[1]), c.fadeSamples, 0.1) << c.sampleRateHz << " Hz";
        EXPECT_TRUE (std::all_of (wet.begin() + static_cast<long> (end + 2), wet.end(), [] (float x) { return x == 0.0f; }))
            << c.sampleRateHz << " Hz";
        // State 2 is the effect fully on, the same as after initialise with OnBypass set.
        EXPECT_EQ (Probe::bypassState (module), 2) << c.sampleRateHz << " Hz";
    }
}

TEST (AutoVibratoControl, SwitchDuringAFadeReversesItFromTheGainsReached)
{
    AutoVibrato module;
    prepareAndSync (module, 44100.0f, silentWetValues (true));
    // 1/198 is the per-sample gain step at 44100 Hz.
    const float step = 1.0f / 198.0f;

    change (module, AutoVibrato::onBypass, 0.0f);
    auto out = renderMono (module, ones (100));
    // After 100 of the 198 fade samples the fade-out is still running, so the state reads 3.
    EXPECT_EQ (Probe::bypassState (module), 3);

    change (module, AutoVibrato::onBypass, 1.0f);
    const auto back = renderMono (module, ones (300));
    out.insert (out.end(), back.begin(), back.end());

    // No jump anywhere: neighbouring dry gains differ by at most one step.
    for (size_t i = 1; i < out.size(); ++i)
        ASSERT_LE (std::abs (out[i] - out[i - 1]), step * 1.001f) << "sample " << i;

    // The way back takes about as long as the fade had run (100 samples), then the effect is on.
    const auto firstSilent = static_cast<int> (std::find (back.begin(), back.end(), 0.0f) - back.begin());
    // The window of 99 to 102 samples allows for the rounding of the stepped gain as it climbs
    // back.
    EXPECT_GE (firstSilent, 99);
    EXPECT_LE (firstSilent, 102);
    EXPECT_TRUE (std::all_of (back.begin() + firstSilent, back.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (Probe::bypassState (module), 2);
    // The reversed fade ends on exact gains of 1 and 0, not on values close to them.
    EXPECT_EQ (Probe::wetGain (module), 1.0f);
    EXPECT_EQ (Probe::dryGain (module), 0.0f);
}

TEST (AutoVibratoControl, RepeatedSwitchWithoutChangeStartsNoFade)
{
    AutoVibrato module;
    prepareAndSync (module, 44100.0f, silentWetValues (true));

    // OnBypass is already on: parameterChanged leaves state 2, and the output stays silent from
    // the first sample.
    change (module, AutoVibrato::onBypass, 1.0f);
    EXPECT_EQ (Probe::bypassState (module), 2);
    EXPECT_EQ (renderMono (module, ones (16)), std::vector<float> (16, 0.0f));
}

TEST (AutoVibratoControl, InitialiseAppliesTheSwitchWithoutAFade)
{
    for (bool on : { true, false })
    {
        AutoVibrato module;
        prepareAndSync (module, 44100.0f, silentWetValues (! on));

        // Stored without parameterChanged: no fade now, the new state at the next initialise.
        module.setParameter (AutoVibrato::onBypass, on ? 1.0f : 0.0f);
        // setParameter alone leaves the crossfade state where it was; only initialise moves it,
        // and then without a fade.
        EXPECT_EQ (Probe::bypassState (module), on ? 0 : 2);
        module.initialise();
        EXPECT_EQ (Probe::bypassState (module), on ? 2 : 0);
        // With the effect on, Level 0 makes the output silent; with it off, the ones pass through
        // dry.
        EXPECT_EQ (renderMono (module, ones (4)), std::vector<float> (4, on ? 0.0f : 1.0f));
    }
}

TEST (AutoVibratoControl, BypassedModuleLeavesTheBuffersUntouched)
{
    auto values = defaultValues();
    values[AutoVibrato::onBypass] = 0.0f;
    AutoVibrato module;
    prepareAndSync (module, 44100.0f, values);

    const auto input = testSignal (2048);
    // A bypassed module must return its input bit for bit, in mono and in stereo.
    EXPECT_EQ (renderMono (module, input), input);

    auto left = input;
    auto right = testSignal (2048);
    const auto rightInput = right;
    module.processStereo (left.data(), right.data(), 2048);
    EXPECT_EQ (left, input);
    EXPECT_EQ (right, rightInput);
}

TEST (AutoVibratoControl, CompletedFadeOutKeepsTheDelayLinesFedForTheNextSwitchOn)
{
    // Two modules take the same road; only the first one lets its processed signal through.
    // While off, the delay lines go on taking in the input, so from the first samples of the next
    // fade-in the processed signal carries the input of 4 ms before (176 samples at 44100 Hz),
    // not the silence of an emptied line.
    AutoVibrato audible, silentWet;
    auto audibleValues = defaultValues();
    prepareAndSync (audible, 44100.0f, audibleValues);
    prepareAndSync (silentWet, 44100.0f, silentWetValues (true));

    for (auto* module : { &audible, &silentWet })
    {
        renderMono (*module, testSignal (4000));
        change (*module, AutoVibrato::onBypass, 0.0f);
        renderMono (*module, testSignal (1000));
        change (*module, AutoVibrato::onBypass, 1.0f);
    }

    const auto audibleOut = renderMono (audible, testSignal (400));
    const auto dryOnly = renderMono (silentWet, testSignal (400));
    int withProcessedPart = 0;
    // Sample 0 is skipped: on the first sample of a fade-in the wet gain is still 0, so both
    // modules give the same output there.
    for (size_t i = 1; i < 176; ++i)
        withProcessedPart += audibleOut[i] != dryOnly[i] ? 1 : 0;
    EXPECT_EQ (withProcessedPart, 175);
}

TEST (AutoVibratoControl, NewSampleRateRestartsCleanWithItsOwnFadeLength)
{
    // One module is caught in the middle of a fade-out after a long run, the other has run
    // briefly; after preparation at a new rate and resynchronisation both render the same.
    AutoVibrato interrupted, brief;
    prepareAndSync (interrupted, 44100.0f, defaultValues());
    renderMono (interrupted, testSignal (3000));
    change (interrupted, AutoVibrato::onBypass, 0.0f);
    renderMono (interrupted, testSignal (50));

    prepareAndSync (brief, 44100.0f, defaultValues());
    renderMono (brief, testSignal (16));

    for (auto* module : { &interrupted, &brief })
        prepareAndSync (*module, 96000.0f, defaultValues(), 120.0f, 1024);

    // Preparation and initialise drop the interrupted fade-out: the effect is fully on with exact
    // gains.
    EXPECT_EQ (Probe::bypassState (interrupted), 2);
    EXPECT_EQ (Probe::wetGain (interrupted), 1.0f);
    EXPECT_EQ (Probe::dryGain (interrupted), 0.0f);

    const auto input = testSignal (6000);
    // Anything left over from the earlier runs, such as delay contents or fade position, would
    // make these outputs differ.
    EXPECT_EQ (renderMono (interrupted, input), renderMono (brief, input));

    change (interrupted, AutoVibrato::onBypass, 0.0f);
    // 4.5 ms at 96000 Hz gives 431 samples: the fade length follows the new sample rate.
    EXPECT_EQ (Probe::fadeLength (interrupted), 431);
}

TEST (AutoVibratoControl, BlockLongerThanPreparedGrowsTheDryBuffers)
{
    AutoVibrato module;
    prepareAndSync (module, 44100.0f, silentWetValues (true), 120.0f, 64);
    change (module, AutoVibrato::onBypass, 0.0f);

    // The block of 4096 exceeds the prepared 64 samples. Processing grows the size to fit, and the
    // fade still steps by 1/198.
    const auto dry = renderMono (module, ones (4096));   // the fade copies the dry block
    EXPECT_EQ (module.getMaxBlockSize(), 4096);
    EXPECT_NEAR (1.0 / dry[1], 198.0, 1e-3);
    EXPECT_EQ (dry[4095], 1.0f);
}

TEST (AutoVibratoControl, PreparingWithoutReallocationNeverOutgrowsTheDryBuffers)
{
    // The buffers may have been reallocated smaller by a grown block after a smaller
    // preparation; a later preparation without reallocation must still fit its block.
    AutoVibrato module;
    prepareAndSync (module, 44100.0f, silentWetValues (true), 120.0f, 1024);
    module.prepare (256, false);
    // A block of 512 grows the buffers past the 256 just prepared.
    renderMono (module, ones (512));
    // The preparation for 1024 must bring the size back up to 1024 even though it does not
    // reallocate.
    module.prepare (1024, false);
    EXPECT_EQ (module.getMaxBlockSize(), 1024);

    change (module, AutoVibrato::onBypass, 0.0f);
    const auto dry = renderMono (module, ones (1024));
    EXPECT_NEAR (1.0 / dry[1], 198.0, 1e-3);
    EXPECT_EQ (dry[1023], 1.0f);
}

TEST (AutoVibratoControl, MonoProcessingIgnoresStereoOnAndMatchesEqualStereoChannels)
{
    auto monoValues = defaultValues();
    auto stereoOnValues = defaultValues();
    stereoOnValues[AutoVibrato::stereoOn] = 1.0f;

    AutoVibrato mono, monoWithStereoOn, stereoPair;
    prepareAndSync (mono, 44100.0f, monoValues);
    prepareAndSync (monoWithStereoOn, 44100.0f, stereoOnValues);
    prepareAndSync (stereoPair, 44100.0f, monoValues);

    const auto input = testSignal (8192);
    const auto reference = renderMono (mono, input);
    // Mono processing ignores StereoOn: the output matches the module that has it clear.
    EXPECT_EQ (renderMono (monoWithStereoOn, input), reference);

    // StereoOn clear: one modulation for both channels; equal channels give the mono result.
    auto left = input;
    auto right = input;
    // With StereoOn clear, both channels share one modulation, so equal input channels give two
    // copies of the mono result.
    stereoPair.processStereo (left.data(), right.data(), static_cast<int> (input.size()));
    EXPECT_EQ (left, reference);
    EXPECT_EQ (right, reference);
}

TEST (AutoVibratoControl, StereoOnMirrorsTheRightChannelsSweep)
{
    auto values = defaultValues();
    values[AutoVibrato::stereoOn] = 1.0f;
    values[AutoVibrato::linkOn] = 1.0f;
    AutoVibrato module;
    prepareAndSync (module, 44100.0f, values);

    const auto input = testSignal (8192);
    auto left = input;
    auto right = input;
    module.processStereo (left.data(), right.data(), static_cast<int> (input.size()));
    EXPECT_NE (left, right);

    // The left channel is processed exactly as the one-channel chain would.
    AutoVibrato mono;
    prepareAndSync (mono, 44100.0f, defaultValues());
    // The mono reference has LinkOn and StereoOn clear, yet matches the left channel bit for bit.
    EXPECT_EQ (left, renderMono (mono, input));
}

TEST (AutoVibratoControl, ProcessInPlaceWithOneInputChannelFillsBothBuffers)
{
    AutoVibrato module, reference;
    prepareAndSync (module, 44100.0f, defaultValues());
    prepareAndSync (reference, 44100.0f, defaultValues());

    auto first = testSignal (1024);
    // The second buffer starts at 9, so the test shows it is overwritten with the result, not
    // mixed with it.
    std::vector<float> second (1024, 9.0f);
    const auto expected = renderMono (reference, first);
    module.processInPlace (first.data(), second.data(), 1024);
    EXPECT_EQ (first, expected);
    EXPECT_EQ (second, expected);
}

TEST (AutoVibratoControl, ProcessingAllocatesNothingUnlessABlockOutgrowsThePreparedSize)
{
    auto values = defaultValues();
    values[AutoVibrato::syncOn] = 1.0f;
    AutoVibrato module;
    // The prepared size of 512 matches the blocks below, so no block should outgrow it until the
    // final 1024.
    prepareAndSync (module, 44100.0f, values, 120.0f, 512);

    auto left = testSignal (512);
    auto right = testSignal (512);
    const auto runBlocks = [&]
    {
        for (int block = 0; block < 4; ++block)
        {
            module.processMono (left.data(), 512);
            module.processStereo (left.data(), right.data(), 512);
        }
    };

    // The counter sees only operator new on this thread, so any allocation made inside the four
    // block runs shows up.
    const long before = allocation_counter::allocationsOnThisThread();
    runBlocks();                                  // effect on
    change (module, AutoVibrato::onBypass, 0.0f);
    runBlocks();                                  // fade-out, then bypassed
    change (module, AutoVibrato::onBypass, 1.0f);
    module.setBpm (97.0f);
    runBlocks();                                  // fade-in with a tempo change
    module.setParameter (AutoVibrato::stereoOn, 1.0f);
    runBlocks();                                  // per-channel modulation
    module.processMono (left.data(), 100);        // shorter blocks reuse the buffers
    EXPECT_EQ (allocation_counter::allocationsOnThisThread(), before);

    std::vector<float> longBlock (1024, 0.0f);
    module.processMono (longBlock.data(), 1024);
    // The block of 1024 exceeds the prepared 512 samples, so growing the buffers must allocate.
    EXPECT_GT (allocation_counter::allocationsOnThisThread(), before);
}

//==============================================================================
namespace
{
    struct RecordingListener final : juce::ActionListener
    {
        // Messages are collected in arrival order for the checks below.
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    };

    // The message manager of the test run (MessageManagerEnvironment.cpp) delivers the messages.
    class AutoVibratoArrangementMessage : public ::testing::Test
    {
    protected:
        // Action messages are delivered asynchronously on the message thread. Running the loop for
        // 50 ms lets the pending ones arrive before the checks.
        static void deliverPendingMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }
    };
}

TEST_F (AutoVibratoArrangementMessage, SentOncePerChangeOfStereoOn)
{
    RecordingListener listener;
    AutoVibrato module;
    module.addActionListener (&listener);

    module.setParameter (AutoVibrato::stereoOn, 0.0f);   // already mono: nothing to announce
    // Only crossings of the 0.5 threshold count: 1.0 turns stereo on, 0.9 keeps it on, and 0.5
    // turns it off. That makes two messages.
    module.setParameter (AutoVibrato::stereoOn, 1.0f);
    module.setParameter (AutoVibrato::stereoOn, 0.9f);
    module.setParameter (AutoVibrato::stereoOn, 0.5f);
    deliverPendingMessages();

    ASSERT_EQ (listener.messages.size(), 2);
    for (const auto& message : listener.messages)
        EXPECT_EQ (message, "ModuleViewController arrangeModelInputsOutputs");

    // A full resynchronisation with an unchanged StereoOn announces nothing.
    prepareAndSync (module, 44100.0f, defaultValues());
    deliverPendingMessages();
    EXPECT_EQ (listener.messages.size(), 2);

    module.removeActionListener (&listener);
}
