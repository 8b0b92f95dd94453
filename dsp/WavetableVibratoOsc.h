#pragma once

#include <cmath>

#include "OscBaseClass.h"

// Vibrato LFO: a 1024-point raised-cosine table (values 0..1, peak at entry 0) read with linear
// interpolation, all in single precision. The phase increment is in table entries per sample and
// glides to each new target (see OscBaseClass). The owner sets a new frequency and calls
// recalculate before every sample, so a moving target makes the increment follow it like a
// one-pole smoother. Owned by value by AutoVibrato; never allocates.
class WavetableVibratoOsc final : public OscBaseClass
{
public:
    static constexpr int tableSize = 1024;

    WavetableVibratoOsc() noexcept;

    void clearState() override;
    void initState() override;
    void recalculate() override
    {
        targetIncrement_ = frequency_ * static_cast<float> (tableSize) / sampleRate_;
    }

    // One output sample (0..1); called once per sample by the owner.
    void nextSample (float* out) noexcept
    {
        // A target that is not a number also counts as new.
        if (targetIncrement_ != lastTargetIncrement_)
        {
            lastTargetIncrement_ = targetIncrement_;
            rampCount_ = 0;
            rampStep_ = (targetIncrement_ - increment_) * inverseRampLength_;
        }

        // No final assignment of the target: after the glide the increment equals it up to
        // rounding.
        if (rampCount_ < rampLength_)
        {
            increment_ += rampStep_;
            ++rampCount_;
        }

        // floor, by truncation where that is the same (the phase is not negative in normal use).
        // For 0 <= i < tableSize (a power of two) the mask wraps the next index like
        // (i + 1 == tableSize ? 0 : i + 1).
        const float p = tablePhase_;
        const int i = p >= 0.0f ? static_cast<int> (p) : static_cast<int> (std::floor (p));
        const int j = (i + 1) & (tableSize - 1);
        const float f = p - static_cast<float> (i);
        *out = (1.0f - f) * table_[i] + f * table_[j];

        // One wrap is enough while the increment stays below the table size (frequency below
        // the sample rate).
        tablePhase_ = p + increment_;
        if (tablePhase_ >= static_cast<float> (tableSize))
            tablePhase_ -= static_cast<float> (tableSize);
    }

    float processSample() override
    {
        float out;
        nextSample (&out);
        return out;
    }

private:
    float table_[tableSize];
    float tablePhase_ = 0.0f;   // read position in table entries, 0 <= tablePhase_ < 1024
};
