#pragma once

// What the effect module lets into its chain from a host block. A host or an upstream plug-in can
// deliver NaN, infinities or absurd levels; one such sample would otherwise fill the filters,
// detectors and delay lines for good. Non-finite samples become silence and finite ones are held
// within ±limit, far above any real signal: the state then stays finite, and the 10 Hz filters
// forget a burst at the limit within half a second.
//
// The check costs about one instruction per sample (vectorised); only a block that fails it is
// rewritten, sample by sample.
class InputSanitiser final
{
public:
    static constexpr float limit = 1048576.0f;   // 2^20, about +120 dB above full scale

    // Whether every sample is finite and within ±limit.
    static bool isClean (const float* samples, int numSamples) noexcept;

    // Replaces NaN and infinities by 0 and limits the rest to ±limit, in place.
    static void clean (float* samples, int numSamples) noexcept;

    // Both: the check, and the rewrite only when it fails.
    static void sanitise (float* samples, int numSamples) noexcept
    {
        if (! isClean (samples, numSamples))
            clean (samples, numSamples);
    }

    // A normalised parameter value within 0..1; NaN counts as 0.
    static float parameterValue (float value) noexcept
    {
        if (! (value > 0.0f))
            return 0.0f;
        return value < 1.0f ? value : 1.0f;
    }
};
