#pragma once

// A pitch-deviation meter for (nearly) sinusoidal signals.
//
// The meter finds the zero crossings of the signal, places each at sub-sample precision on the quintic
// through the six samples around it, and turns every interval between two crossings of the same
// direction (one full period) into a frequency: 1 / period, dated at the middle of the period. Rising
// and falling crossings give interleaved estimates, one every half period.
//
// What one estimate means: the mean of the instantaneous frequency over that period (exactly, since
// the phase advances by one cycle between the two crossings). A deviation that varies at fm is
// therefore read low by the factor sin(π fm / f) / (π fm / f), 1 − 7e-5 for fm = 6.5 Hz at 1 kHz.
//
// Accuracy (see the helper tests): a steady sine between 100 Hz and 4 kHz at 32 kHz or more, in float
// samples, is read within 0.005 Hz; a slow FM deviation within 0.1 % of the deviation plus 0.01 Hz.
//
// Robustness: a crossing counts only after the signal has passed the opposite side by `hysteresis`
// times the local peak level, so noise on a slope adds no crossings; the local peak level follows the
// signal with an instant attack and a 20 ms release. Where the signal stays below `silenceLevel` for
// `pauseSeconds` the meter starts afresh, so no estimate spans a silent pause; a pause filled with a
// decaying tail instead may give one long period across it, which minFrequencyHz or the time range
// of the statistics leaves out. A zero sample counts as the side it comes from, so a note cut to
// silence adds no crossing. Periods outside minFrequencyHz..maxFrequencyHz are dropped. A constant DC
// offset does not bias the estimates (full periods of one crossing direction); noise does, by its
// slope-converted timing jitter (about 0.3 Hz RMS at 1 kHz and 44.1 kHz for noise 60 dB below the sine).

#include "helpers/Signals.h"

#include <cstddef>
#include <vector>

namespace wobbleton::test
{
struct PitchMeterSettings
{
    double minFrequencyHz = 20.0;
    double maxFrequencyHz = 8000.0;
    double hysteresis = 0.2;          // fraction of the local peak level
    double silenceLevel = 1.0e-4;     // level below which the signal counts as silent
    double pauseSeconds = 0.001;      // silence this long ends a stretch of measurement
    double releaseSeconds = 0.02;     // release of the local peak level
};

struct PitchPoint
{
    double timeSeconds = 0.0;   // middle of the measured period
    double frequencyHz = 0.0;
};

class PitchTrack
{
public:
    std::vector<PitchPoint> points;

    bool empty() const { return points.empty(); }
    std::size_t size() const { return points.size(); }

    /** The estimates with fromSeconds ≤ time < toSeconds. */
    PitchTrack between (double fromSeconds, double toSeconds) const;

    double maxFrequency() const;
    double minFrequency() const;
    double meanFrequency() const;     // cycles per second: the estimates weighted by their periods

    /** Deviations from a nominal frequency, in Hz: max and min are signed (min is negative for a
        vibrato), peak is the largest magnitude. */
    double maxDeviation (double nominalHz) const { return maxFrequency() - nominalHz; }
    double minDeviation (double nominalHz) const { return minFrequency() - nominalHz; }
    double meanDeviation (double nominalHz) const { return meanFrequency() - nominalHz; }
    double peakDeviation (double nominalHz) const;

    /** Linear interpolation between the estimates around timeSeconds (clamped at the ends). */
    double frequencyAt (double timeSeconds) const;
};

PitchTrack measurePitch (const Signal& x, double sampleRate, const PitchMeterSettings& settings = {});
} // namespace wobbleton::test
