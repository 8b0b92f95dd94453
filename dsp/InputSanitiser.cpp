#include "InputSanitiser.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr std::uint32_t magnitudeMask = 0x7fffffffu;
constexpr std::uint32_t limitBits = 0x49800000u;   // the bits of 2^20
constexpr std::uint32_t signBit = 0x80000000u;
}

bool InputSanitiser::isClean (const float* samples, int numSamples) noexcept
{
    static_assert (limit == 1048576.0f, "limitBits holds the bits of the limit");

    // The magnitude bits of a float order like its magnitude, and those of an infinity or a NaN
    // lie above those of any finite number. magnitude - (limitBits + 1) is below 0 (has its top
    // bit set) exactly for the samples within the limit, so AND-ing the differences keeps the top
    // bit only when every sample is. No branches: 16 samples per step in four 4-lane vectors.
    using Lanes = std::uint32_t __attribute__ ((vector_size (16)));
    constexpr std::uint32_t bias = limitBits + 1;
    const Lanes mask = { magnitudeMask, magnitudeMask, magnitudeMask, magnitudeMask };
    const Lanes biases = { bias, bias, bias, bias };
    Lanes within = { signBit, signBit, signBit, signBit };

    int i = 0;
    for (; i + 16 <= numSamples; i += 16)
    {
        Lanes a, b, c, d;
        std::memcpy (&a, samples + i, sizeof a);
        std::memcpy (&b, samples + i + 4, sizeof b);
        std::memcpy (&c, samples + i + 8, sizeof c);
        std::memcpy (&d, samples + i + 12, sizeof d);
        within &= ((a & mask) - biases) & ((b & mask) - biases) & ((c & mask) - biases) & ((d & mask) - biases);
    }

    std::uint32_t all = within[0] & within[1] & within[2] & within[3];
    for (; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof bits);
        all &= (bits & magnitudeMask) - bias;
    }
    return (all & signBit) != 0;
}

void InputSanitiser::clean (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        if (! std::isfinite (x))
            samples[i] = 0.0f;
        else if (x > limit)
            samples[i] = limit;
        else if (x < -limit)
            samples[i] = -limit;
    }
}
