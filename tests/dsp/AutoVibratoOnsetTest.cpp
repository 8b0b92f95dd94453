// Rendered-signal tests of the onset detectors' effect on the sweep: a note onset ducks the depth
// (or stalls the oscillator) and lets it swell back over the rise time; the invert switches turn the
// swell around; sensitivity 0 switches a detector off; LinkOn makes both channels follow the louder.
//
// The delay is read from small clicks laid over plucked notes (see probedDelayMs), inside the notes,
// where they trigger nothing of their own.

#include "AutoVibratoRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wobbleton::test;

namespace
{
constexpr double fs = 44100.0;
constexpr double pi = 3.14159265358979323846;
constexpr double depthMs = 2.0;   // DepthAmount 0.5

double controlCurve (double x) { return (std::pow (81.0, x) - 1.0) / 80.0; }

/** RateFreq value for a free rate in Hz (inverse of the control curve × 20 Hz). */
float rateValueFor (double hz) { return (float) (std::log (1.0 + 80.0 * hz / 20.0) / std::log (81.0)); }

/** Per-sample recovery of a detector gain for a rise time. */
double riseCoefficient (double riseMs) { return std::exp (-1000.0 / (fs * riseMs)); }

// An onset pulls the detector gain to 0 within the duck (80 samples at 44.1 kHz). The onset test
// keeps firing while the envelope ratio stays high just after the attack, and each new detection
// restarts the duck from the gain reached, so the gain reaches 0 between 80 samples (a single
// detection) and 280 samples (the attack of a sine at the highest sensitivity) after the onset.
constexpr int earliestZero = 80;
constexpr int latestZero = 280;

/** Detector gain k samples after the onset if it reached 0 `zeroAt` samples after it. */
double gainAfterOnset (double k, int zeroAt, double riseCoeff)
{
    return k <= zeroAt ? 0.0 : 1.0 - std::pow (riseCoeff, k - zeroAt);
}

/** Σ (1 − gain) over one onset, in seconds: how far an onset sets a rate-scaled oscillator back
    (rate × this, in cycles). Bounded by the single duck (area 40.5 samples) and the longest one. */
double stallSeconds (double riseMs, int duckArea)
{
    const double c = riseCoefficient (riseMs);
    return (c / (1.0 - c) + duckArea) / fs;
}

struct Phrase
{
    Signal carrier;
    std::vector<int> onsets;
    std::vector<int> noteEnds;
    std::vector<int> centres;
};

/** Plucked 441 Hz notes at 0, spacing, 2 × spacing, ..., each ending 50 ms before the next; click
    probes inside each note from 200 samples after its onset. */
Phrase notesEvery (double spacingSeconds, int count)
{
    Phrase phrase;
    const int spacing = samplesFor (spacingSeconds, fs), noteLength = spacing - samplesFor (0.05, fs);
    const auto notes = noteBursts (0, noteLength, spacing - noteLength, count, 441.0, 0.5, 5.0);
    phrase.carrier = pluckedPhrase (notes, fs, count * spacing);
    for (const auto& note : notes)
    {
        phrase.onsets.push_back (note.onset);
        phrase.noteEnds.push_back (note.onset + note.length);
        const auto c = probeCentres (note.onset + 200, note.onset + note.length - 200, 48);
        phrase.centres.insert (phrase.centres.end(), c.begin(), c.end());
    }
    return phrase;
}

int lastOnsetBefore (const Phrase& phrase, double position)
{
    int onset = 0;
    for (int o : phrase.onsets)
        if (o <= position)
            onset = o;
    return onset;
}
} // namespace

TEST (AutoVibratoOnsets, DepthDucksAtEachOnsetAndSwellsBackOverTheRiseTime)
{
    struct Case
    {
        const char* name;
        float sensitivity;
        float riseValue;
        double riseMs;
        bool invert;
    };
    const Case cases[] {
        { "duck, 100 ms rise", 0.5f, curve::quarter, 100.0, false },
        { "duck, 400 ms rise", 0.5f, curve::half, 400.0, false },
        { "highest sensitivity", 1.0f, curve::quarter, 100.0, false },
        { "inverted: full depth at the onset, none once settled", 0.5f, curve::quarter, 100.0, true },
        { "sensitivity 0: the detector is off, full depth", 0.0f, curve::quarter, 100.0, false },
        { "sensitivity 0, inverted: no depth at all", 0.0f, curve::quarter, 100.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = plainVibrato();
        s[AutoVibrato::depthSensitivity] = c.sensitivity;
        s[AutoVibrato::depthRise] = c.riseValue;
        s[AutoVibrato::depthInvertOn] = c.invert ? 1.0f : 0.0f;

        const auto phrase = notesEvery (0.2 + 7.0 * c.riseMs * 0.001, 2);
        const auto delay = probedDelayMs (fs, s, phrase.carrier, phrase.centres);
        // The same sweep without a detector: the oscillator's part of the modulation.
        const auto free = probedDelayMs (fs, plainVibrato(), phrase.carrier, phrase.centres);
        ASSERT_EQ (delay.size(), phrase.centres.size());
        ASSERT_EQ (free.size(), phrase.centres.size());

        const double riseCoeff = riseCoefficient (c.riseMs);
        const bool enabled = c.sensitivity > 0.0f;
        double worst = 0.0;
        int pointsInFirst20Ms = 0;
        for (const auto& p : delay)
        {
            const double oscillator = (valueAt (free, p.position) - centreDelayMs) / depthMs;
            if (oscillator < 0.3)
                continue;   // too little sweep to read the depth from
            const double depth = (p.value - centreDelayMs) / depthMs / oscillator;

            const double k = p.position - lastOnsetBefore (phrase, p.position);
            double low = c.invert ? 0.0 : 1.0, high = low;
            if (enabled)
            {
                const double early = controlCurve (gainAfterOnset (k, earliestZero, riseCoeff));
                const double late = controlCurve (gainAfterOnset (k, latestZero, riseCoeff));
                low = c.invert ? 1.0 - early : late;
                high = c.invert ? 1.0 - late : early;
            }
            worst = std::max (worst, std::max (low - depth, depth - high));
            if (k < 0.02 * fs)
                ++pointsInFirst20Ms;
        }
        EXPECT_LT (worst, 0.003);   // measured: below 0.001
        EXPECT_GT (pointsInFirst20Ms, 10);
    }
}

TEST (AutoVibratoOnsets, DuckedRateSetsTheSweepBackByTheRiseTimeAtEachOnset)
{
    // The oscillator runs at rate × gain: each onset stalls it and lets it pick up again, which costs
    // rate × Σ(1 − gain) cycles, about rate × (rise time + half the duck), against a free sweep.
    struct Case
    {
        float sensitivity;
        float riseValue;
        double riseMs;
    };
    const double rateHz = 1.0;
    for (const auto c : { Case { 0.5f, curve::quarter, 100.0 }, Case { 0.5f, curve::half, 400.0 },
                          Case { 1.0f, curve::quarter, 100.0 } })
    {
        SCOPED_TRACE (::testing::Message() << "sensitivity " << c.sensitivity << ", rise " << c.riseMs << " ms");
        auto s = plainVibrato();
        s[AutoVibrato::rateFreq] = rateValueFor (rateHz);
        s[AutoVibrato::rateSensitivity] = c.sensitivity;
        s[AutoVibrato::rateRise] = c.riseValue;
        auto freeSettings = s;
        freeSettings[AutoVibrato::rateSensitivity] = 0.0f;

        const double spacing = 0.2 + 7.0 * c.riseMs * 0.001;
        const auto phrase = notesEvery (spacing, 2);
        const auto delay = probedDelayMs (fs, s, phrase.carrier, phrase.centres);
        const auto free = probedDelayMs (fs, freeSettings, phrase.carrier, phrase.centres);

        // Sweep phases over the settled end of the second note.
        const double from = phrase.onsets[1] + 0.6 * spacing * fs, to = phrase.noteEnds[1];
        const auto fitDucked = fitSinusoid (slice (modulationOf (delay, depthMs), from, to), rateHz / fs);
        const auto fitFree = fitSinusoid (slice (modulationOf (free, depthMs), from, to), rateHz / fs);
        ASSERT_NEAR (fitDucked.amplitude, 0.5, 0.005);
        ASSERT_NEAR (fitFree.amplitude, 0.5, 0.005);

        // Without a detector the sweep runs freely through the onsets: 0.5 + 0.5 cos(2π f t).
        EXPECT_NEAR (wrappedCycles (fitFree.phaseRadians / (2.0 * pi), 0.0), 0.0, 0.005);

        // Two onsets (the first note starts on the first sample).
        const double lag = (fitFree.phaseRadians - fitDucked.phaseRadians) / (2.0 * pi);
        const double least = 2.0 * rateHz * stallSeconds (c.riseMs, 40);
        const double most = 2.0 * rateHz * stallSeconds (c.riseMs, latestZero);
        const double pastLeast = wrappedCycles (lag, least);
        EXPECT_GT (pastLeast, -0.003) << "lag " << lag << " cycles, expected " << least << " to " << most;
        EXPECT_LT (pastLeast, most - least + 0.003) << "lag " << lag << " cycles, expected " << least << " to " << most;
    }
}

TEST (AutoVibratoOnsets, InvertedRateSweepsAfterEachOnsetAndStandsStillOnceSettled)
{
    // Inverted, the oscillator runs at rate × (1 − gain): it stops as the gain settles at 1 and
    // sweeps after each onset by rate × Σ(1 − gain) cycles. The oscillator starts from its full rate
    // after the synchronisation and glides to the standstill, which adds rate × (L − 1) / fs cycles
    // (L = 2048 at 44.1 kHz) while the target keeps moving, half of that when it stands still from
    // the start, as with sensitivity 0.
    struct Case
    {
        float sensitivity;
        double rateHz;
        double glideCycles;   // × rate / fs
        int onsetsCounted;
    };
    const double glide = 2047.0;
    for (const auto c : { Case { 0.5f, 1.0, glide, 1 }, Case { 0.0f, 4.0, glide / 2.0, 0 } })
    {
        SCOPED_TRACE (::testing::Message() << "sensitivity " << c.sensitivity);
        auto s = plainVibrato();
        s[AutoVibrato::rateFreq] = rateValueFor (c.rateHz);
        s[AutoVibrato::rateSensitivity] = c.sensitivity;
        s[AutoVibrato::rateRise] = curve::quarter;
        s[AutoVibrato::rateInvertOn] = 1.0f;

        const auto phrase = notesEvery (0.9, 2);
        const auto modulation = modulationOf (probedDelayMs (fs, s, phrase.carrier, phrase.centres), depthMs);

        for (int note = 0; note < 2; ++note)
        {
            SCOPED_TRACE (::testing::Message() << "end of note " << note + 1);
            const auto settled = slice (modulation, phrase.noteEnds[(size_t) note] - 0.1 * fs, phrase.noteEnds[(size_t) note]);
            ASSERT_GT (settled.size(), 50u);
            EXPECT_LT (maxValue (settled) - minValue (settled), 0.002);   // standing still

            const double cycles = std::acos (2.0 * meanValue (settled) - 1.0) / (2.0 * pi);
            const int onsets = c.onsetsCounted * (note + 1);
            const double least = c.rateHz * (c.glideCycles / fs + onsets * stallSeconds (100.0, 40));
            const double most = c.rateHz * (c.glideCycles / fs + onsets * stallSeconds (100.0, latestZero));
            EXPECT_GT (cycles, least - 0.003);
            EXPECT_LT (cycles, most + 0.003);
        }
    }
}

TEST (AutoVibratoOnsets, LinkedStereoDetectorsFollowTheLouderChannel)
{
    // StereoOn with depth detection: notes on the left, a quiet steady tone on the right. Linked,
    // the right channel's depth ducks at the left channel's onsets; unlinked, it only follows its
    // own tone, which has no onset after the first sample.
    for (const bool linked : { true, false })
    {
        SCOPED_TRACE (linked ? "linked" : "unlinked");
        auto s = plainVibrato();
        s[AutoVibrato::stereoOn] = 1.0f;
        s[AutoVibrato::linkOn] = linked ? 1.0f : 0.0f;
        s[AutoVibrato::depthSensitivity] = 0.5f;
        s[AutoVibrato::depthRise] = curve::quarter;
        auto freeSettings = s;
        freeSettings[AutoVibrato::depthSensitivity] = 0.0f;

        const auto phrase = notesEvery (1.15, 2);
        const StereoSignal carrier { phrase.carrier, sine (330.0, fs, 0.02, (int) phrase.carrier.size(), 0.5) };
        const auto delay = probedStereoDelayMs (fs, s, carrier, phrase.centres, 0.002f);
        const auto free = probedStereoDelayMs (fs, freeSettings, carrier, phrase.centres, 0.002f);

        // The right channel's depth just after the second onset, where its sweep is wide enough to
        // read.
        const int onset = phrase.onsets[1];
        double depthSum = 0.0;
        int count = 0;
        for (const auto& p : slice (delay.right, onset + 300, onset + 0.02 * fs))
        {
            const double oscillator = (valueAt (free.right, p.position) - centreDelayMs) / depthMs;
            if (oscillator > 0.3)
            {
                depthSum += (p.value - centreDelayMs) / depthMs / oscillator;
                ++count;
            }
        }
        ASSERT_GT (count, 3);
        if (linked)
            EXPECT_LT (depthSum / count, 0.02);
        else
            EXPECT_NEAR (depthSum / count, 1.0, 0.005);
    }
}
