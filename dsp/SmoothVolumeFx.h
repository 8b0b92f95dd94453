#pragma once

#include <cstdint>

#include "FxModuleBase.h"

// The ramped gain of SmoothVolume as a whole-buffer module over float samples, in single
// precision: a new target starts a straight-line ramp over the sample-rate class length at the
// next processed buffer; the first ramp after construction or reset jumps to the target.
// Owned by value by whoever runs it.
class SmoothVolumeFx final : public FxModuleBase
{
public:
    SmoothVolumeFx() noexcept;

    void setSampleRate (float sampleRateHz) override;
    void clearState() override;
    void initState() override;
    // Restarts the ramp from the current gain towards the target.
    void recalculate() override;

    void setTarget (float gain);
    float getTarget() const;
    void snapToTarget();

    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* buffer, int numSamples) override;

private:
    void followTarget() noexcept;

    void step() noexcept
    {
        if (rampCount_ < rampLength_)
        {
            ++rampCount_;
            currentGain_ += gainStep_;
            if (rampCount_ == rampLength_)
                currentGain_ = targetGain_;
        }
    }

    float currentGain_ = 0.0f;
    float targetGain_ = 0.0f;
    float lastTarget_ = -1.0f;      // target at the last ramp restart
    float gainStep_ = 0.0f;
    std::int16_t rampCount_ = 0;
    bool firstRamp_ = true;
    int rampLength_ = 2048;
};
