#pragma once

// Level and delay measurements on rendered buffers. Positions and delays are in samples (double,
// sub-sample), ranges are half-open [from, to) in samples; to = -1 means "to the end".

#include "helpers/Signals.h"

#include <vector>

namespace wobbleton::test
{
double rms (const Signal& x, int from = 0, int to = -1);
double peak (const Signal& x, int from = 0, int to = -1);     // largest magnitude
double gainToDecibels (double gain);

/** Sub-sample position of the pulse whose largest magnitude lies in [from, to): the centroid of the
    samples within ±halfWidth of that peak, over the baseline under the pulse (which may step across
    it where a DC-blocking filter integrated the pulse). For a pulse that went through linear
    interpolation (a fractional delay) the centroid is the fractional position itself. */
double pulsePosition (const Signal& x, int from, int to, int halfWidth = 3);

/** Delay of signal behind reference (positive: signal is later), from the largest cross-correlation
    over the lags minLag..maxLag within [from, to) of signal, refined by a parabola through the peak
    and its two neighbours. Integer delays come out exact; for noise low-passed well below Nyquist
    a fractional delay is found within about 0.02 samples. Needs a signal without periodicity in the
    lag range (noise, clicks), unlike a sine. */
double crossCorrelationDelay (const Signal& reference, const Signal& signal, int minLag, int maxLag,
                              int from = 0, int to = -1);

/** A value measured at a (sub-sample) position. */
struct TrackPoint
{
    double position = 0.0;
    double value = 0.0;
};
using Track = std::vector<TrackPoint>;

/** The time-varying delay of a system, read from its response to a train of isolated symmetric
    pulses (clicks or impulses) centred at pulseCentres: one point per pulse at the centroid of the
    output pulse (as pulsePosition), with value = centroid − input centre, in samples. The centroid is
    taken over ±(pulseWidth + 1) samples around the output pulse's peak, less when the pulses are
    closer than 2 × pulseWidth + 14 samples.

    The first pulse, and every pulse that follows a pause longer than maxDelay − minDelay, is found as
    the first pulse at or after its centre + minDelay; the others are looked for around the previous
    delay, so the delay may change by less than half the pulse spacing from one pulse to the next. The
    read position of the system must move forwards (delay slope below 1). Through a linearly
    interpolating delay line, 9-sample clicks give a constant delay exactly and a delay that sweeps at
    up to ±30 % within 0.04 samples (see the helper tests); single impulses are exact for a constant
    delay but err by up to (1 − 1/speed) / 2 samples where the line reads faster than real time. A
    pulse whose output is not found is skipped. */
Track pulseDelayTrack (const Signal& output, const std::vector<int>& pulseCentres, double minDelay, double maxDelay,
                       int pulseWidth = 9);

/** Points of track with from ≤ position < to. */
Track slice (const Track& track, double from, double to);
double maxValue (const Track& track);
double minValue (const Track& track);
double meanValue (const Track& track);

/** Linear interpolation of track at position (clamped to the end values). */
double valueAt (const Track& track, double position);

/** Where track crosses level, linearly interpolated between points. direction +1 for rising,
    −1 for falling. */
struct Crossing
{
    double position = 0.0;
    int direction = 0;
};
std::vector<Crossing> crossings (const Track& track, double level);

/** Least-squares fit of value ≈ offset + amplitude × cos(2π × cyclesPerSample × position + phase) at a
    known frequency. */
struct SinusoidFit
{
    double offset = 0.0;
    double amplitude = 0.0;
    double phaseRadians = 0.0;
    double rmsError = 0.0;
};
SinusoidFit fitSinusoid (const Track& track, double cyclesPerSample);

/** a − b reduced to (−0.5, 0.5]: the shortest signed distance between two phases in cycles. */
double wrappedCycles (double a, double b);
} // namespace wobbleton::test
