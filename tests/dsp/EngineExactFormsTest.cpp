// The engine's faster forms against the plain forms they replace, bit for bit: the depth curve
// without std::pow, the delay line's read position without fmod and floor, and the shared steps of
// two delay lines or two onset detectors that are in step.

#include "dsp/DepthCurve.h"
#include "dsp/ModulatingDelayLine.h"
#include "dsp/SwellGainFullRec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
template <typename T>
bool sameBits (T a, T b)
{
    return std::memcmp (&a, &b, sizeof (T)) == 0;
}

// Reproducible uniform numbers in [0, 1).
class Uniform
{
public:
    explicit Uniform (std::uint64_t seed) : state_ (seed) {}

    double next()
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return (double) (state_ >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t state_;
};

// The depth as the engine defines it: the control curve of the gain with std::pow, in double
// precision, inverted or not, narrowed to float.
float plainDepth (double gain, bool inverted)
{
    const double curve = (std::pow (81.0, gain) - 1.0) * 0.0125;
    return static_cast<float> (inverted ? 1.0 - curve : curve);
}

void expectDepthsAsDefined (const std::vector<double>& gains)
{
    for (const bool inverted : { false, true })
    {
        const DepthFromGain depthFromGain (inverted);
        int mismatches = 0;

        for (const double g : gains)
            if (! sameBits (depthFromGain (g), plainDepth (g, inverted)) && ++mismatches <= 5)
                ADD_FAILURE() << "gain " << g << (inverted ? " inverted" : "");

        EXPECT_EQ (mismatches, 0) << "of " << gains.size() << (inverted ? " inverted" : "");
    }
}
} // namespace

TEST (DepthFromGain, EqualsTheCurveWithPowForUniformGains)
{
    Uniform uniform (1);
    std::vector<double> gains (2000000);
    for (auto& g : gains)
        g = uniform.next();
    expectDepthsAsDefined (gains);
}

TEST (DepthFromGain, EqualsTheCurveWithPowAlongDucksAndRises)
{
    // The gains a detector produces: linear ducks to 0, exponential rises towards 1.
    std::vector<double> gains;
    for (const double rise : { 0.9, 0.999, 0.99994792, 0.9999987 })
    {
        double g = 0.0;
        for (int n = 0; n < 200000; ++n)
        {
            g = (g - 1.0) * rise + 1.0;
            gains.push_back (g);
        }
        const double step = g * (1.0 / 87.0);
        for (int n = 0; n < 87; ++n)
            gains.push_back (g -= step);
    }
    expectDepthsAsDefined (gains);
}

TEST (DepthFromGain, EqualsTheCurveWithPowAtTheEdges)
{
    const double inf = std::numeric_limits<double>::infinity();
    expectDepthsAsDefined ({ 0.0, -0.0, 1.0, 0.5, 0.25, 0.75, std::nextafter (1.0, 0.0), std::nextafter (0.0, 1.0),
                             std::numeric_limits<double>::min(), 1.0e-300, 1.0e-17, 1.0e-9, 0.999999999,
                             std::nextafter (1.0, 2.0), 1.0 + 1.0e-9, 2.0, -1.0e-12, -1.0, inf, -inf,
                             std::numeric_limits<double>::quiet_NaN() });
}

namespace
{
// The delay line's documented read for lines without running glides: write, then read at
// pos = write index - (modulation x depth + delay) x 0.001 x rate in single precision, pos + size
// when negative, fmod by the size, floor, linear interpolation in double precision.
class PlainDelay
{
public:
    PlainDelay (float sampleRate, float delayMs, float depthMs)
        : sampleRate_ (sampleRate), delayMs_ (delayMs), depthMs_ (depthMs),
          buffer_ ((size_t) (int) (2110.0 * 0.001 * (double) sampleRate), 0.0)
    {
    }

    double process (double input, float modulation)
    {
        const int size = (int) buffer_.size();
        buffer_[(size_t) write_] = input;
        float pos = (float) write_ - (modulation * depthMs_ + delayMs_) * 0.001f * sampleRate_;
        if (pos < 0.0f)
            pos += (float) size;
        pos = std::fmod (pos, (float) size);
        const int i = (int) std::floor (pos);
        const int j = (i + 1 == size) ? 0 : i + 1;
        const double f = (double) (pos - (float) i);
        const double y = (1.0 - f) * buffer_[(size_t) i] + f * buffer_[(size_t) j];
        if (++write_ == size)
            write_ = 0;
        return y;
    }

    int size() const { return (int) buffer_.size(); }

private:
    float sampleRate_, delayMs_, depthMs_;
    std::vector<double> buffer_;
    int write_ = 0;
};

void prepareLine (ModulatingDelayLine& line, float sampleRate, float delayMs, float depthMs)
{
    line.setSampleRate (sampleRate);
    line.setDelayMs (delayMs);
    line.setDepthMs (depthMs);
    line.snapToTargets();
}
} // namespace

TEST (ModulatingDelayLineReadPosition, WrapsAsFmodAndFloorWouldAtEveryDelay)
{
    // Ordinary delays, delays of a tiny fraction of a sample (a read position just below 0 that
    // rounds up to the buffer size once the size is added) and negative totals (a read position
    // ahead of the write position, past the buffer end near the wrap).
    struct Setting { float delayMs, depthMs; };
    for (const Setting setting : { Setting { 4.0f, 2.0f }, Setting { 1.0e-8f, 0.0f }, Setting { 0.0f, 1.0e-9f },
                                   Setting { 4.0f, 20.0f }, Setting { 0.0f, 0.0f }, Setting { 2000.0f, 100.0f } })
    {
        for (const float sampleRate : { 44100.0f, 48000.0f, 96000.0f })
        {
            ModulatingDelayLine line;
            prepareLine (line, sampleRate, setting.delayMs, setting.depthMs);
            PlainDelay plain (sampleRate, setting.delayMs, setting.depthMs);
            Uniform uniform (7);
            double unused;
            int mismatches = 0;

            // Two and a half times round the buffer; modulation mostly 0..1, at times -1.5..-0.5.
            for (int n = 0; n < plain.size() * 5 / 2; ++n)
            {
                const double x = uniform.next() - 0.5;
                const float modulation = (n / 997) % 5 == 4 ? (float) (-0.5 - uniform.next())
                                                            : (float) uniform.next();
                double y = x;
                line.processSample (&y, &unused, modulation);
                if (! sameBits (y, plain.process (x, modulation)) && ++mismatches <= 3)
                    ADD_FAILURE() << "sample " << n << " delay " << setting.delayMs << " depth " << setting.depthMs
                                  << " at " << sampleRate;
            }
            EXPECT_EQ (mismatches, 0);
        }
    }
}

TEST (ModulatingDelayLineInStep, SharedStepsGiveWhatEachLineGivesAlone)
{
    constexpr float sampleRate = 48000.0f;
    ModulatingDelayLine aloneLeft, aloneRight, leader, follower;
    for (auto* line : { &aloneLeft, &aloneRight, &leader, &follower })
        prepareLine (*line, sampleRate, 4.0f, 2.0f);

    ASSERT_TRUE (follower.isInStepWith (leader));

    Uniform uniform (3);
    double unused;

    auto runBlock = [&] (int length, bool oneModulation) {
        for (int n = 0; n < length; ++n)
        {
            const double l = uniform.next() - 0.5, r = uniform.next() - 0.5;
            const float ml = (float) uniform.next(), mr = oneModulation ? ml : (float) uniform.next();

            double expectedL = l, expectedR = r;
            aloneLeft.processSample (&expectedL, &unused, ml);
            aloneRight.processSample (&expectedR, &unused, mr);

            double yl = l, yr = r;
            if (oneModulation)
                leader.processSampleInStep (follower, &yl, &yr, ml);
            else
                leader.processSampleInStep (follower, &yl, &yr, ml, mr);

            ASSERT_TRUE (sameBits (yl, expectedL) && sameBits (yr, expectedR)) << "sample " << n;
        }
        follower.followInStep (leader);
    };

    runBlock (3000, true);
    ASSERT_TRUE (follower.isInStepWith (leader));

    // A depth glide started on all four lines, then blocks with two modulations across it.
    for (auto* line : { &aloneLeft, &aloneRight, &leader, &follower })
    {
        line->setDepthMs (9.0f);
        line->restartDepthRamp();
    }
    ASSERT_TRUE (follower.isInStepWith (leader));
    for (int block = 0; block < 3; ++block)
        runBlock (1000, false);
    ASSERT_TRUE (follower.isInStepWith (leader));

    // After taking over, the follower carries on alone exactly as the line that always ran alone.
    for (int n = 0; n < 5000; ++n)
    {
        const double x = uniform.next() - 0.5;
        const float m = (float) uniform.next();
        double expected = x, y = x;
        aloneRight.processSample (&expected, &unused, m);
        follower.processSample (&y, &unused, m);
        ASSERT_TRUE (sameBits (y, expected)) << "sample " << n;
    }
}

TEST (ModulatingDelayLineInStep, LinesThatWentApartAreNotInStep)
{
    ModulatingDelayLine a, b;
    prepareLine (a, 44100.0f, 4.0f, 2.0f);
    prepareLine (b, 44100.0f, 4.0f, 2.0f);
    EXPECT_TRUE (a.isInStepWith (b));

    double x = 0.5, unused;
    a.processSample (&x, &unused, 0.3f);
    EXPECT_FALSE (a.isInStepWith (b));   // write positions differ
    b.processSample (&x, &unused, 0.3f);
    EXPECT_TRUE (a.isInStepWith (b));

    b.setDepthMs (3.0f);
    EXPECT_FALSE (a.isInStepWith (b));   // targets differ

    ModulatingDelayLine c;
    prepareLine (c, 48000.0f, 4.0f, 2.0f);
    EXPECT_FALSE (a.isInStepWith (c));   // rates differ
}

namespace
{
void setUp (SwellGainFullRec& detector, double sensitivity, double rise)
{
    detector.setSampleRate (48000.0f);
    detector.setup (sensitivity, rise, 175);
}
} // namespace

TEST (SwellGainFullRecInStep, OneDetectorServesForTwoSetUpAlike)
{
    SwellGainFullRec aloneA, aloneB, leader, follower;
    for (auto* d : { &aloneA, &aloneB, &leader, &follower })
    {
        d->setSampleRate (48000.0f);
        d->setup (0.5, 0.9999, 175);
        d->clearState();
    }
    ASSERT_TRUE (follower.isInStepWith (leader));

    // Bursts over a quiet floor, in stereo, linked and unlinked, then in one channel.
    Uniform uniform (11);
    for (int n = 0; n < 48000; ++n)
    {
        const double level = (n % 6000) < 50 ? 0.8 : 0.01;
        const double l = level * (uniform.next() - 0.5), r = 0.7 * level * (uniform.next() - 0.5);
        const bool linked = n >= 24000;

        double aL, aR, bL, bR, lL, lR;
        aloneA.processStereoSample (&aL, &aR, &l, &r, &linked);
        aloneB.processStereoSample (&bL, &bR, &l, &r, &linked);
        leader.processStereoSample (&lL, &lR, &l, &r, &linked);
        ASSERT_TRUE (sameBits (lL, aL) && sameBits (lR, aR) && sameBits (lL, bL) && sameBits (lR, bR)) << n;
    }
    follower.followInStep (leader);
    EXPECT_TRUE (follower.isInStepWith (aloneB));

    for (int n = 0; n < 12000; ++n)
    {
        const double x = (n % 3000) < 30 ? 0.5 * (uniform.next() - 0.5) : 0.001;
        double expected, y;
        aloneB.processSample (&expected, &x, 0);
        follower.processSample (&y, &x, 0);
        ASSERT_TRUE (sameBits (y, expected)) << n;
    }
}

TEST (SwellGainFullRecInStep, DetectorsSetUpDifferentlyAreNotInStep)
{
    SwellGainFullRec a, b;
    setUp (a, 0.5, 0.999);
    setUp (b, 0.5, 0.999);
    EXPECT_TRUE (a.isInStepWith (b));

    setUp (b, 0.6, 0.999);
    EXPECT_FALSE (a.isInStepWith (b));   // threshold
    setUp (b, 0.5, 0.99);
    EXPECT_FALSE (a.isInStepWith (b));   // rise

    setUp (b, 0.5, 0.999);
    const double x = 0.3;
    double out;
    b.processSample (&out, &x, 1);
    EXPECT_FALSE (a.isInStepWith (b));   // state of channel 1
}
