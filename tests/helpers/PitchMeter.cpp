#include "helpers/PitchMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wobbleton::test
{
namespace
{
/** Sub-sample position (0..1 past index − 1) where the signal crosses zero between x[index − 1] and
    x[index]: the root of the quintic through x[index − 3 .. index + 2] (Lagrange), found by Newton
    steps from the straight-line estimate. The quintic keeps the error of a sine at 1 kHz and 32 kHz
    below 1e-5 samples, where a cubic errs by 3e-4. NaN at the buffer edges, where the six samples
    are not all there: such a crossing is not used. */
double crossingOffset (const Signal& x, int index)
{
    if (index < 3 || index + 2 >= (int) x.size())
        return std::numeric_limits<double>::quiet_NaN();
    const double b = x[(size_t) index - 1], c = x[(size_t) index];
    const double linear = b / (b - c);

    double y[6];
    for (int j = 0; j < 6; ++j)
        y[j] = x[(size_t) (index - 3 + j)];          // at t = j − 2, so x[index − 1] is t = 0

    auto value = [&y] (double t)
    {
        double sum = 0.0;
        for (int j = 0; j < 6; ++j)
        {
            double basis = 1.0;
            for (int k = 0; k < 6; ++k)
                if (k != j)
                    basis *= (t - (double) (k - 2)) / (double) (j - k);
            sum += y[j] * basis;
        }
        return sum;
    };

    double t = linear;
    for (int i = 0; i < 8; ++i)
    {
        const double h = 1.0e-6;
        const double slope = (value (t + h) - value (t - h)) / (2.0 * h);
        if (slope == 0.0)
            return linear;
        const double stepSize = value (t) / slope;
        t -= stepSize;
        if (std::abs (stepSize) < 1.0e-12)
            break;
    }
    return (t >= 0.0 && t <= 1.0) ? t : linear;
}
} // namespace

PitchTrack measurePitch (const Signal& x, double sampleRate, const PitchMeterSettings& settings)
{
    PitchTrack track;
    const double release = std::exp (-1.0 / (settings.releaseSeconds * sampleRate));
    const double shortest = sampleRate / settings.maxFrequencyHz;
    const double longest = sampleRate / settings.minFrequencyHz;

    const int pauseLength = std::max (1, (int) (settings.pauseSeconds * sampleRate));
    int quietRun = 0;
    double envelope = 0.0;
    bool risingArmed = false, fallingArmed = false;
    double lastRising = -1.0, lastFalling = -1.0;   // < 0: none since the last pause

    auto addPeriod = [&] (double& last, double crossing)
    {
        if (std::isnan (crossing))
            return;
        if (last >= 0.0)
        {
            const double period = crossing - last;
            if (period >= shortest && period <= longest)
                track.points.push_back ({ 0.5 * (crossing + last) / sampleRate, sampleRate / period });
        }
        last = crossing;
    };

    for (int n = 0; n < (int) x.size(); ++n)
    {
        const double s = x[(size_t) n];
        envelope = std::max (std::abs (s), envelope * release);
        quietRun = std::abs (s) < settings.silenceLevel ? quietRun + 1 : 0;
        if (envelope < settings.silenceLevel || quietRun >= pauseLength)
        {
            risingArmed = fallingArmed = false;
            lastRising = lastFalling = -1.0;
            continue;
        }

        const double threshold = settings.hysteresis * envelope;
        if (n > 0)
        {
            const double previous = x[(size_t) n - 1];
            // A zero sample counts as the side it comes from, so that a signal cut to silence makes no
            // crossing.
            if (risingArmed && previous <= 0.0 && s > 0.0)
            {
                addPeriod (lastRising, (double) (n - 1) + crossingOffset (x, n));
                risingArmed = false;
            }
            else if (fallingArmed && previous >= 0.0 && s < 0.0)
            {
                addPeriod (lastFalling, (double) (n - 1) + crossingOffset (x, n));
                fallingArmed = false;
            }
        }
        if (s < -threshold)
            risingArmed = true;
        if (s > threshold)
            fallingArmed = true;
    }

    std::sort (track.points.begin(), track.points.end(),
               [] (const PitchPoint& p, const PitchPoint& q) { return p.timeSeconds < q.timeSeconds; });
    return track;
}

PitchTrack PitchTrack::between (double fromSeconds, double toSeconds) const
{
    PitchTrack out;
    for (const auto& p : points)
        if (p.timeSeconds >= fromSeconds && p.timeSeconds < toSeconds)
            out.points.push_back (p);
    return out;
}

double PitchTrack::maxFrequency() const
{
    double v = -std::numeric_limits<double>::infinity();
    for (const auto& p : points)
        v = std::max (v, p.frequencyHz);
    return v;
}

double PitchTrack::minFrequency() const
{
    double v = std::numeric_limits<double>::infinity();
    for (const auto& p : points)
        v = std::min (v, p.frequencyHz);
    return v;
}

double PitchTrack::meanFrequency() const
{
    // Cycles per second over the measured periods: each estimate weighted by its period.
    if (points.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double periods = 0.0;
    for (const auto& p : points)
        periods += 1.0 / p.frequencyHz;
    return (double) points.size() / periods;
}

double PitchTrack::peakDeviation (double nominalHz) const
{
    return std::max (std::abs (maxDeviation (nominalHz)), std::abs (minDeviation (nominalHz)));
}

double PitchTrack::frequencyAt (double timeSeconds) const
{
    if (points.empty())
        return std::numeric_limits<double>::quiet_NaN();
    if (timeSeconds <= points.front().timeSeconds)
        return points.front().frequencyHz;
    if (timeSeconds >= points.back().timeSeconds)
        return points.back().frequencyHz;
    const auto after = std::lower_bound (points.begin(), points.end(), timeSeconds,
                                         [] (const PitchPoint& p, double t) { return p.timeSeconds < t; });
    const auto before = after - 1;
    const double span = after->timeSeconds - before->timeSeconds;
    const double f = span > 0.0 ? (timeSeconds - before->timeSeconds) / span : 0.0;
    return before->frequencyHz + f * (after->frequencyHz - before->frequencyHz);
}
} // namespace wobbleton::test
