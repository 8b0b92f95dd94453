/*
 * Measures levels, pulse positions and delays on rendered signals, and reduces tracks of measured
 * values. Ranges are clamped to the buffer before any loop, so out-of-range bounds give an empty
 * or shortened range, not an out-of-bounds read. largestMagnitudeIn locates a peak, and
 * centroidAround refines it to a sub-sample position; pulsePosition and pulseDelayTrack both chain
 * the two. The track functions read points in their stored order, and valueAt's binary search
 * needs positions in ascending order.
 */
#include "helpers/Measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wobbleton::test
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

// A negative end or one past the buffer means the buffer's end: to = -1 on 100 samples gives 100.
int endOf (const Signal& x, int to)
{
    return to < 0 || to > (int) x.size() ? (int) x.size() : to;
}

// Returns the earliest index holding the largest magnitude, because the comparison is strict;
// returns -1 when the clamped range is empty, which callers treat as nothing found.
int largestMagnitudeIn (const Signal& x, int from, int to)
{
    from = std::max (from, 0);
    to = endOf (x, to);
    int best = -1;
    float bestValue = -1.0f;
    for (int n = from; n < to; ++n)
        if (std::abs (x[(size_t) n]) > bestValue)
        {
            bestValue = std::abs (x[(size_t) n]);
            best = n;
        }
    return best;
}

// Unlike endOf, a negative end here stays negative and gives an empty range. Baseline windows that
// fall off the buffer therefore read as 0 instead of failing.
double meanOf (const Signal& x, int from, int to)
{
    from = std::max (from, 0);
    to = std::min (to, (int) x.size());
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (int n = from; n < to; ++n)
        sum += (double) x[(size_t) n];
    return sum / (double) (to - from);
}

/** Centroid of the pulse whose peak is at peakIndex, over ±halfWidth samples, after removing the
    baseline under it. A DC-blocking filter ahead of the measurement turns a pulse's area into a small
    step of the baseline (the filter's state integrates the pulse), which would pull a plain centroid
    towards the side with the baseline of the pulse's sign. The baseline is modelled as that step: the
    level of the four samples before the window, moving to the level of the four after it in
    proportion to the pulse's running area. */
double centroidAround (const Signal& x, int peakIndex, int halfWidth)
{
    // The window is clipped at the buffer edges, and the four baseline samples on each side sit
    // just outside it.
    const int from = std::max (peakIndex - halfWidth, 0);
    const int to = std::min (peakIndex + halfWidth, (int) x.size() - 1);
    const double before = meanOf (x, from - 4, from);
    const double after = meanOf (x, to + 1, to + 5);

    std::vector<double> pulse;
    double area = 0.0;
    for (int n = from; n <= to; ++n)
    {
        pulse.push_back ((double) x[(size_t) n] - before);
        area += pulse.back();
    }

    double running = 0.0, weightSum = 0.0, momentSum = 0.0;
    for (int n = from; n <= to; ++n)
    {
        const double p = pulse[(size_t) (n - from)];
        // share is the fraction of the pulse's area accumulated up to the middle of sample n. For
        // three samples of 1 (area 3) it is 1/6, 1/2 and 5/6, so the baseline subtracted moves
        // from before towards after. A pulse with zero area takes the baseline halfway.
        const double share = area != 0.0 ? (running + 0.5 * p) / area : 0.5;
        running += p;
        const double w = p - (after - before) * share;
        weightSum += w;
        momentSum += w * (double) n;
    }
    // When the weights cancel, no centroid exists and the integer peak is returned.
    return weightSum != 0.0 ? momentSum / weightSum : (double) peakIndex;
}
} // namespace

// Sums in double; an empty range gives 0.
double rms (const Signal& x, int from, int to)
{
    from = std::max (from, 0);
    to = endOf (x, to);
    if (to <= from)
        return 0.0;
    double sum = 0.0;
    for (int n = from; n < to; ++n)
        sum += (double) x[(size_t) n] * (double) x[(size_t) n];
    return std::sqrt (sum / (double) (to - from));
}

// An empty range gives 0, not NaN.
double peak (const Signal& x, int from, int to)
{
    const int index = largestMagnitudeIn (x, from, to);
    return index < 0 ? 0.0 : std::abs ((double) x[(size_t) index]);
}

double gainToDecibels (double gain)
{
    // A gain of zero or below maps to minus infinity; 0.5 gives about −6.02 dB.
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}

double pulsePosition (const Signal& x, int from, int to, int halfWidth)
{
    const int index = largestMagnitudeIn (x, from, to);
    return index < 0 ? std::numeric_limits<double>::quiet_NaN() : centroidAround (x, index, halfWidth);
}

double crossCorrelationDelay (const Signal& reference, const Signal& signal, int minLag, int maxLag, int from, int to)
{
    from = std::max (from, 0);
    to = endOf (signal, to);
    // Products are summed only where the reference index exists, so lags near the reference's
    // edges use fewer products.
    auto correlation = [&] (int lag)
    {
        double sum = 0.0;
        for (int n = from; n < to; ++n)
        {
            const int r = n - lag;
            if (r >= 0 && r < (int) reference.size())
                sum += (double) signal[(size_t) n] * (double) reference[(size_t) r];
        }
        return sum;
    };

    std::vector<double> c;
    for (int lag = minLag; lag <= maxLag; ++lag)
        c.push_back (correlation (lag));
    // minLag above maxLag leaves no lag to test.
    if (c.empty())
        return std::numeric_limits<double>::quiet_NaN();

    const auto best = (size_t) (std::max_element (c.begin(), c.end()) - c.begin());
    double offset = 0.0;
    // The parabola is fitted only at an interior maximum that is strictly concave. With neighbours
    // a = 1, b = 2, d = 1.5 the denominator is −1.5, and the offset is +1/6, towards the larger
    // neighbour.
    if (best > 0 && best + 1 < c.size())
    {
        const double a = c[best - 1], b = c[best], d = c[best + 1];
        const double denominator = a - 2.0 * b + d;
        if (denominator < 0.0)
            offset = 0.5 * (a - d) / denominator;
    }
    return (double) minLag + (double) best + offset;
}

Track pulseDelayTrack (const Signal& output, const std::vector<int>& pulseCentres, double minDelay, double maxDelay,
                       int pulseWidth)
{
    Track track;
    const int size = (int) output.size();
    const double range = maxDelay - minDelay;
    const int count = (int) pulseCentres.size();
    double previousDelay = 0.0;
    int previousPosition = 0;
    bool havePrevious = false;

    for (int k = 0; k < count; ++k)
    {
        const int position = pulseCentres[(size_t) k];
        // 1 << 30 stands for no neighbour on that side, so only the pulseWidth + 1 limit applies.
        // With pulseWidth 9, gaps of 40 give halfWidth 10; gaps of 20 give 4.
        const int gapBefore = k > 0 ? position - pulseCentres[(size_t) k - 1] : 1 << 30;
        const int gapAfter = k + 1 < count ? pulseCentres[(size_t) k + 1] - position : 1 << 30;
        // The window and the four baseline samples on each side stay clear of the neighbours.
        const int halfWidth = std::min (pulseWidth + 1, std::max (std::min (gapBefore, gapAfter) / 2 - 6, 1));

        int peakIndex = -1;
        // A fresh search is made for the first pulse, after a lost pulse, and after a pause too
        // long for the previous delay to predict this one.
        if (! havePrevious || (double) (position - previousPosition) > range + 4.0)
        {
            // Nothing else can arrive before this impulse's pulse: take the first pulse after the
            // shortest delay.
            const int from = std::max ((int) std::floor ((double) position + minDelay) - 2, 0);
            const int to = std::min ((int) std::ceil ((double) position + maxDelay) + 3, size);
            // The first sample reaching 30 % of the window's peak starts a span of pulseWidth + 2
            // samples, whose peak is taken. This makes the earliest pulse win over a louder, later
            // one.
            const double level = 0.3 * peak (output, from, to);
            for (int n = from; n < to && level > 0.0; ++n)
                if (std::abs (output[(size_t) n]) >= level)
                {
                    peakIndex = largestMagnitudeIn (output, n, std::min (n + pulseWidth + 2, to));
                    break;
                }
        }
        else
        {
            // Otherwise the search is centred on the previous delay, with a radius just under half
            // the spacing. Spacing 100 and a previous delay of 12.3 search position + 12 ± 49.
            const int radius = std::max ((position - previousPosition) / 2 - 1, 1);
            const int centre = (int) std::lround ((double) position + previousDelay);
            peakIndex = largestMagnitudeIn (output, centre - radius, std::min (centre + radius + 1, size));
        }

        // An unfound pulse, or a zero peak, is skipped. havePrevious is cleared so that the next
        // pulse is searched afresh.
        if (peakIndex < 0 || output[(size_t) peakIndex] == 0.0f)
        {
            havePrevious = false;
            continue;
        }

        const double centroid = centroidAround (output, peakIndex, halfWidth);
        previousDelay = centroid - (double) position;
        previousPosition = position;
        havePrevious = true;
        track.push_back ({ centroid, previousDelay });
    }
    return track;
}

// Points are kept in their original order.
Track slice (const Track& track, double from, double to)
{
    Track out;
    for (const auto& p : track)
        if (p.position >= from && p.position < to)
            out.push_back (p);
    return out;
}

double maxValue (const Track& track)
{
    // An empty track gives minus infinity here and plus infinity in minValue.
    double v = -std::numeric_limits<double>::infinity();
    for (const auto& p : track)
        v = std::max (v, p.value);
    return v;
}

double minValue (const Track& track)
{
    double v = std::numeric_limits<double>::infinity();
    for (const auto& p : track)
        v = std::min (v, p.value);
    return v;
}

double meanValue (const Track& track)
{
    if (track.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0;
    for (const auto& p : track)
        sum += p.value;
    return sum / (double) track.size();
}

double valueAt (const Track& track, double position)
{
    if (track.empty())
        return std::numeric_limits<double>::quiet_NaN();
    // Positions outside the track are clamped to the end values.
    if (position <= track.front().position)
        return track.front().value;
    if (position >= track.back().position)
        return track.back().value;
    // Here position lies strictly between the first and last positions, so after is never the
    // first point and before is valid. Points (0, 1) and (10, 3) at 2.5 give 1.5; duplicate
    // positions give span 0 and before's value.
    const auto after = std::lower_bound (track.begin(), track.end(), position,
                                         [] (const TrackPoint& p, double x) { return p.position < x; });
    const auto before = after - 1;
    const double span = after->position - before->position;
    const double f = span > 0.0 ? (position - before->position) / span : 0.0;
    return before->value + f * (after->value - before->value);
}

std::vector<Crossing> crossings (const Track& track, double level)
{
    std::vector<Crossing> out;
    for (size_t i = 1; i < track.size(); ++i)
    {
        const double a = track[i - 1].value - level, b = track[i].value - level;
        // A value exactly at level counts as above it, so a track that touches the level and
        // returns makes one crossing, not two.
        const int direction = (a < 0.0 && b >= 0.0) ? 1 : (a >= 0.0 && b < 0.0) ? -1 : 0;
        if (direction != 0)
        {
            // a and b have opposite signs here, so a − b is never zero. Values 1 and 3 at level 2
            // give f = 0.5.
            const double f = a / (a - b);
            out.push_back ({ track[i - 1].position + f * (track[i].position - track[i - 1].position), direction });
        }
    }
    return out;
}

SinusoidFit fitSinusoid (const Track& track, double cyclesPerSample)
{
    // Normal equations of the three-column least-squares problem [1, cos, sin].
    double m[3][3] = {}, v[3] = {};
    // Accumulates M = Σ basis·basisᵀ and v = Σ basis·value for the 3×3 system M·solution = v.
    for (const auto& p : track)
    {
        const double phase = twoPi * cyclesPerSample * p.position;
        const double basis[3] = { 1.0, std::cos (phase), std::sin (phase) };
        for (int r = 0; r < 3; ++r)
        {
            v[r] += basis[r] * p.value;
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
        }
    }

    // Gaussian elimination with partial pivoting.
    int order[3] = { 0, 1, 2 };
    // Pivoting permutes row indices through order instead of moving rows. A zero pivot, such as
    // from an empty track, returns an all-zero fit.
    for (int col = 0; col < 3; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::abs (m[order[r]][col]) > std::abs (m[order[pivot]][col]))
                pivot = r;
        std::swap (order[col], order[pivot]);
        const int pr = order[col];
        if (m[pr][col] == 0.0)
            return {};
        for (int r = col + 1; r < 3; ++r)
        {
            const int rr = order[r];
            const double f = m[rr][col] / m[pr][col];
            for (int c = col; c < 3; ++c)
                m[rr][c] -= f * m[pr][c];
            v[rr] -= f * v[pr];
        }
    }
    double solution[3] = {};
    // Back substitution walks the rows in pivot order.
    for (int col = 2; col >= 0; --col)
    {
        const int pr = order[col];
        double sum = v[pr];
        for (int c = col + 1; c < 3; ++c)
            sum -= m[pr][c] * solution[c];
        solution[col] = sum / m[pr][col];
    }

    SinusoidFit fit;
    fit.offset = solution[0];
    // a cos(x) + b sin(x) = A cos(x + φ) with A = hypot(a, b), φ = atan2(−b, a).
    fit.amplitude = std::hypot (solution[1], solution[2]);
    // For a = 0, b = 1 this gives amplitude 1 and φ = −π/2, since sin x = cos(x − π/2).
    fit.phaseRadians = std::atan2 (-solution[2], solution[1]);

    double errorSum = 0.0;
    for (const auto& p : track)
    {
        const double model = fit.offset + fit.amplitude * std::cos (twoPi * cyclesPerSample * p.position + fit.phaseRadians);
        errorSum += (p.value - model) * (p.value - model);
    }
    fit.rmsError = track.empty() ? 0.0 : std::sqrt (errorSum / (double) track.size());
    return fit;
}

double wrappedCycles (double a, double b)
{
    // fmod keeps the sign of a − b, so d starts in (−1, 1). a = 0.9, b = 0.1 gives −0.2; a = 0.1,
    // b = 0.6 gives +0.5.
    double d = std::fmod (a - b, 1.0);
    if (d > 0.5)
        d -= 1.0;
    if (d <= -0.5)
        d += 1.0;
    return d;
}
} // namespace wobbleton::test
