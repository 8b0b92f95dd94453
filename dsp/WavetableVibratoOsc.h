#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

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

        // The phase is always inside the table (see advancePhase), so truncation is floor and
        // the mask wraps the next index like (i + 1 == tableSize ? 0 : i + 1).
        const float p = tablePhase_;
        const int i = static_cast<int> (p);
        const int j = (i + 1) & (tableSize - 1);
        const float f = p - static_cast<float> (i);
        *out = (1.0f - f) * table_[i] + f * table_[j];

        advancePhase (p + increment_);
    }

    float processSample() override
    {
        float out;
        nextSample (&out);
        return out;
    }

private:
    // Keeps the phase in [0, tableSize). The increment's glide can end a few ulps below 0 (a rate
    // factor of exactly 0), so the phase may fall below 0 as well as pass the end: either way it
    // wraps, the sweep running backwards in the first case. One test of the bits covers both:
    // read as unsigned, the bits of a float in [0, tableSize) lie below those of tableSize, and
    // those of a negative number or a NaN above them.
    //
    // One wrap is enough while the increment stays below the table size (its owner keeps the
    // rate below a quarter of the sample rate). A phase a few ulps below 0 rounds up to the table
    // size itself when wrapped, which is the start of the table; so does anything that is not a
    // number.
    void advancePhase (float next) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &next, sizeof bits);

        if (bits >= tableSizeBits)
        {
            constexpr float size = static_cast<float> (tableSize);
            next = next >= size ? next - size : next + size;
            if (! (next >= 0.0f && next < size))
                next = 0.0f;
        }

        tablePhase_ = next;
    }

    static constexpr std::uint32_t tableSizeBits = 0x44800000u;   // the bits of 1024.0f
    static_assert (tableSize == 1024, "tableSizeBits holds the bits of the table size");

    float table_[tableSize];
    float tablePhase_ = 0.0f;   // read position in table entries, 0 <= tablePhase_ < 1024
};
