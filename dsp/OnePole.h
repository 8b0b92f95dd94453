#pragma once

#include "ModuleBase.h"

// One-pole filter in double precision with cutoff in Hz: the low-pass state follows
// y = a0 * s - b1 * y, and the high-pass output is the input minus that low-pass. Channel 0 and
// channel 1 keep separate states. AutoVibrato owns two, used as 10 Hz high-pass filters around its
// delay lines. Needs setSampleRate, setCutoff and recalculate before its output means anything.
class OnePole final : public ModuleBase
{
public:
    OnePole() noexcept;

    void clearState() override;
    void initState() override;
    void recalculate() override;

    // Stored only; the coefficients follow at recalculate.
    void setCutoff (float cutoffHz);
    float getCutoff() const;

    // High-pass, double precision, in place.
    void highPassMonoSample (double* sample) noexcept
    {
        const double input = *sample;
        stateLeft_ = a0_ * input - b1_ * stateLeft_;
        *sample = input - stateLeft_;
    }

    void highPassStereoSample (double* left, double* right) noexcept
    {
        highPassMonoSample (left);
        const double input = *right;
        stateRight_ = a0_ * input - b1_ * stateRight_;
        *right = input - stateRight_;
    }

    // Low-pass, double precision, in place.
    void lowPassMonoSample (double* sample) noexcept;
    void lowPassStereoSample (double* left, double* right) noexcept;
    void processMonoSample (double* sample) override;
    void processStereoSample (double* left, double* right) override;

    // Single-precision samples: the state stays double; the high-pass subtracts in single precision.
    void highPassMonoSample (float* sample) noexcept;
    void highPassStereoSample (float* left, float* right) noexcept;
    void lowPassMonoSample (float* sample) noexcept;
    void lowPassStereoSample (float* left, float* right) noexcept;

private:
    float cutoffHz_ = 0.0f;
    double a0_ = 0.0;           // 1 - x, with x = exp(-2 pi cutoff / sample rate)
    double b1_ = 0.0;           // -x
    double stateLeft_ = 0.0;
    double stateRight_ = 0.0;
};
