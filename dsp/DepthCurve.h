#pragma once

#include <array>
#include <cmath>
#include <cstddef>

// The sweep depth that an onset detector's gain g (0..1) sets in AutoVibrato: the control curve
// (81^g - 1) x 0.0125, or one minus it when the depth is inverted, computed in double precision and
// narrowed to float, the only form in which the depth enters the modulation.
//
// DepthFromGain gives that float bit for bit, but without a call of std::pow for almost every
// sample (the curve runs once per sample and channel):
//  - a gain of exactly 1 (a detector that is off or has fully recovered) returns the depth of
//    gain 1, computed once with std::pow;
//  - otherwise 81^g is estimated with a relative error below 1e-14, and the narrowing is applied to
//    a lower and an upper bound 1e-12 below and above the estimate. std::pow's result (accurate to
//    about one unit in the last place) lies between the bounds, and subtracting 1, scaling by
//    0.0125, taking one minus and narrowing to float are all monotonic in IEEE arithmetic, so the
//    float that std::pow would give lies between the two bound floats. When they are the same
//    float, that is the result; when they differ (the depth lies within about 1e-12 of a rounding
//    boundary of float, a small fraction of the gains), std::pow decides.
// Constructed by the module for each block (one std::pow, for gain 1); never allocates.
class DepthFromGain
{
public:
    explicit DepthFromGain (bool inverted) noexcept
        : inverted_ (inverted), depthAtFullGain_ (reference (1.0))
    {
    }

    float operator() (double gain) const noexcept
    {
        if (gain < 1.0 && gain >= 0.0)
        {
            const double estimate = estimatePowerOf81 (gain);
            const float low = narrowedDepth (estimate * (1.0 - boundMargin));
            const float high = narrowedDepth (estimate * (1.0 + boundMargin));
            if (low == high)
                return low;
        }
        else if (gain == 1.0)
        {
            return depthAtFullGain_;
        }

        // Near a rounding boundary, or outside 0..1 (or not a number), where the estimate does
        // not hold.
        return reference (gain);
    }

    // The definition, with std::pow.
    float reference (double gain) const noexcept { return narrowedDepth (std::pow (81.0, gain)); }

private:
    float narrowedDepth (double powerOf81) const noexcept
    {
        const double curve = (powerOf81 - 1.0) * 0.0125;
        return static_cast<float> (inverted_ ? 1.0 - curve : curve);
    }

    // 81^g = e^(g ln 81) for 0 <= g <= 1, as 2^(k/64) (a table) times e^x with
    // x = g ln 81 - k ln2 / 64, |x| < 0.01084, whose Taylor series to x^5 leaves out less than 3e-15.
    // The rounding of the constants, of x and of the series adds less than 5e-15 in all.
    static double estimatePowerOf81 (double gain) noexcept
    {
        const int k = static_cast<int> (gain * sixtyFourLog2Of81);       // 0 .. 405
        const double x = gain * ln81 - static_cast<double> (k) * ln2Over64;
        const double ex = 1.0 + x * (1.0 + x * (1.0 / 2.0 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x * (1.0 / 120.0)))));
        return powersOfTwoIn64ths[static_cast<size_t> (k)] * ex;
    }

    static constexpr double ln81 = 4.394449154672439;
    static constexpr double sixtyFourLog2Of81 = 405.75040018461596;
    static constexpr double ln2Over64 = 0.010830424696249145;
    // Far wider than the errors of the estimate and of std::pow together, far narrower than the
    // spacing of floats.
    static constexpr double boundMargin = 1.0e-12;

    // 2^(k/64) for k = 0 .. 405, as 2^(k/64) = 2^(k div 64) x 2^((k mod 64) div 8 / 8) x
    // 2^(k mod 8 / 64): a power of two (exact) times two rounded roots (within 1.5 units in the last
    // place).
    static constexpr std::array<double, 406> powersOfTwoIn64ths = [] {
        constexpr double eighths[8] = { 1.0, 1.0905077326652577, 1.189207115002721, 1.2968395546510096,
                                        1.4142135623730951, 1.5422108254079407, 1.681792830507429,
                                        1.8340080864093424 };
        constexpr double sixtyFourths[8] = { 1.0, 1.0108892860517005, 1.0218971486541166, 1.0330248790212284,
                                             1.0442737824274138, 1.0556451783605572, 1.0671404006768237,
                                             1.0787607977571199 };
        std::array<double, 406> table {};
        double wholePower = 1.0;
        for (size_t k = 0; k < table.size(); ++k)
        {
            if (k > 0 && k % 64 == 0)
                wholePower *= 2.0;
            table[k] = wholePower * (eighths[(k % 64) / 8] * sixtyFourths[k % 8]);
        }
        return table;
    }();

    bool inverted_;
    float depthAtFullGain_;
};
