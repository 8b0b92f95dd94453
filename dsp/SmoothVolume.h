#pragma once

#include <cstdint>

#include "CommonBase.h"

// Linear gain (a factor, double precision) that moves to a new target in a straight line over the
// sample-rate class length and ends exactly on it. The first startRamp after construction or
// reset jumps to the target instead. AutoVibrato owns one as its output level.
class SmoothVolume final : public CommonBase
{
public:
    SmoothVolume() noexcept = default;

    void setSampleRate (float sampleRateHz) override;
    void reset() override;
    void clearState();
    void initState();

    // Target only; reached at the next startRamp, or as the end value of a running ramp.
    void setTarget (float gain);
    void startRamp();
    void snapToTarget();

    void processMonoSample (double* sample) override
    {
        step();
        *sample *= currentGain_;
    }

    void processStereoSample (double* left, double* right) override
    {
        step();
        *left *= currentGain_;
        *right *= currentGain_;
    }

private:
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

    double currentGain_ = 0.0;
    double targetGain_ = 0.0;
    double gainStep_ = 0.0;
    std::int16_t rampCount_ = 0;    // 16 bits hold the longest ramp, 8192
    bool firstRamp_ = true;
    int rampLength_ = 2048;
    double rampSamples_ = 2048.0;
};
