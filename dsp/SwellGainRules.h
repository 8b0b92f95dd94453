#pragma once

#include <cmath>
#include <cstring>

// The onset-detector algorithm shared by SwellGainFullRec (full-wave rectified input) and
// SwellGain (half-wave): both classes hold the same fields and differ only in how a sample becomes
// a magnitude, so the rules live here once and each class forwards to them. Double precision.
struct SwellGainRules
{
    // Floor of the rectified input: keeps both envelopes above 0 so that their ratio is defined.
    static constexpr double floorLevel = 1.0e-20;

    template <typename Detector>
    static void clearState (Detector& d) noexcept
    {
        // An enabled detector restarts from a full duck and swells in; a disabled one sits at 1.
        const double startGain = d.enabled_ == 0.0 ? 1.0 : 0.0;

        for (int c = 0; c < 2; ++c)
        {
            d.gain_[c] = startGain;
            d.fastEnvelope_[c] = 0.0;
            d.slowEnvelope_[c] = 0.0;
            d.duckCounter_[c] = 0;
            d.duckDecrement_[c] = 0.0;
        }
    }

    template <typename Detector>
    static void initState (Detector& d) noexcept
    {
        d.duckLength_ = 128;
        d.threshold_ = 0.0;
        d.enabled_ = 0.0;
        d.riseCoeff_ = 1.0;
        d.releaseCoeff_ = 1.0;
        d.duckStep_ = 1.0 / 128.0;
    }

    template <typename Detector>
    static void copyChannelState (Detector& d, int to, int from) noexcept
    {
        d.gain_[to] = d.gain_[from];
        d.fastEnvelope_[to] = d.fastEnvelope_[from];
        d.slowEnvelope_[to] = d.slowEnvelope_[from];
        d.duckCounter_[to] = d.duckCounter_[from];
        d.duckDecrement_[to] = d.duckDecrement_[from];
    }

    // Whether b holds the same settings and per-channel state as a, bit for bit: then the same
    // input makes it take the very same steps as a. (The sample rate is not compared: it acts only
    // through setup, which has already set the release coefficient.)
    template <typename Detector>
    static bool inStep (const Detector& a, const Detector& b) noexcept
    {
        return sameBits (a.gain_, b.gain_) && sameBits (a.fastEnvelope_, b.fastEnvelope_)
            && sameBits (a.slowEnvelope_, b.slowEnvelope_) && sameBits (a.duckCounter_, b.duckCounter_)
            && sameBits (a.duckDecrement_, b.duckDecrement_) && sameBits (a.threshold_, b.threshold_)
            && sameBits (a.enabled_, b.enabled_) && sameBits (a.riseCoeff_, b.riseCoeff_)
            && sameBits (a.releaseCoeff_, b.releaseCoeff_) && sameBits (a.duckLength_, b.duckLength_)
            && sameBits (a.duckStep_, b.duckStep_);
    }

    // The per-channel state of both channels, from one detector to another.
    template <typename Detector>
    static void copyState (Detector& to, const Detector& from) noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            to.gain_[c] = from.gain_[c];
            to.fastEnvelope_[c] = from.fastEnvelope_[c];
            to.slowEnvelope_[c] = from.slowEnvelope_[c];
            to.duckCounter_[c] = from.duckCounter_[c];
            to.duckDecrement_[c] = from.duckDecrement_[c];
        }
    }

    template <typename Detector>
    static void setup (Detector& d, double sensitivity, double riseCoefficient, int length) noexcept
    {
        d.riseCoeff_ = riseCoefficient;
        d.threshold_ = (1.0 - sensitivity) * 15.0 + 5.0;
        d.enabled_ = sensitivity > 0.0 ? 1.0 : 0.0;
        // Both envelopes move with a 10 ms time constant.
        d.releaseCoeff_ = std::exp (-1000.0 / (static_cast<double> (d.sampleRate_) * 10.0));
        d.duckLength_ = static_cast<int> (length * 0.5);
        d.duckStep_ = 1.0 / d.duckLength_;
    }

    // One sample of one channel, from its magnitude (already rectified and floored).
    template <typename Detector>
    static double process (Detector& d, double magnitude, int c) noexcept
    {
        const double a = magnitude;

        // Peak envelope: instant attack, exponential release.
        double p = (d.fastEnvelope_[c] - a) * d.releaseCoeff_ + a;
        if (a > p)
            p = a;
        d.fastEnvelope_[c] = p;

        const double s = (d.slowEnvelope_[c] - a) * d.releaseCoeff_ + a;
        d.slowEnvelope_[c] = s;

        // An onset during a running duck restarts it from the gain reached, so the gain still
        // arrives at 0 after a full duck length.
        if (p / s > d.threshold_ && d.enabled_ != 0.0)
        {
            d.duckCounter_[c] = d.duckLength_;
            d.duckDecrement_[c] = d.gain_[c] * d.duckStep_;
        }

        if (d.duckCounter_[c] > 0)
        {
            --d.duckCounter_[c];
            d.gain_[c] -= d.duckDecrement_[c];
            if (d.gain_[c] <= 0.0)
            {
                d.gain_[c] = 0.0;
                d.duckCounter_[c] = 0;
            }
        }
        else
        {
            d.gain_[c] = (d.gain_[c] - 1.0) * d.riseCoeff_ + 1.0;
        }

        return d.gain_[c];
    }

    // Bitwise equality (== would take 0 and -0 for the same).
    template <typename T>
    static bool sameBits (const T& a, const T& b) noexcept
    {
        return std::memcmp (&a, &b, sizeof (T)) == 0;
    }

    // Linked: the louder input (the right one on a tie) drives channel 0, whose state is then
    // copied to channel 1 so that both outputs are equal.
    template <typename Detector, typename Rectify>
    static void processStereo (Detector& d, double* outLeft, double* outRight,
                               const double* inLeft, const double* inRight, bool linked,
                               Rectify rectify) noexcept
    {
        if (linked)
        {
            const double* louder = std::abs (*inLeft) > std::abs (*inRight) ? inLeft : inRight;
            *outLeft = process (d, rectify (*louder), 0);
            *outRight = *outLeft;
            copyChannelState (d, 1, 0);
        }
        else
        {
            *outLeft = process (d, rectify (*inLeft), 0);
            *outRight = process (d, rectify (*inRight), 1);
        }
    }
};
