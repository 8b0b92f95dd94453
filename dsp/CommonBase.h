#pragma once

// Root of the per-sample gain stages: a sample rate in Hz and in-place processing of one
// double-precision sample or stereo pair. Owned by value by the module that runs the stage.
class CommonBase
{
public:
    CommonBase() noexcept = default;
    virtual ~CommonBase();

    virtual void setSampleRate (float sampleRateHz);
    virtual void reset();
    virtual void processStereoSample (double* left, double* right) = 0;
    virtual void processMonoSample (double* sample) = 0;

protected:
    float sampleRate_ = 44100.0f;
};
