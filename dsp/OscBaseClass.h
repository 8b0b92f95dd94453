#pragma once

#include "DspBase.h"

// Abstract low-frequency oscillator: frequency in Hz, an amplitude that is stored but not applied,
// and a phase increment (per sample) that glides linearly to each new target over the sample-rate
// class length instead of jumping. Owned by value by the module that runs it; never allocates.
class OscBaseClass : public DspBase
{
public:
    OscBaseClass() noexcept;

    void setSampleRate (float sampleRateHz) override;
    void clearState() override;
    void initState() override;
    // Derives the target increment (cycles per sample) from the frequency; the glide towards it
    // starts at the next sample.
    void recalculate() override;

    virtual void setFrequency (float frequencyHz) { frequency_ = frequencyHz; }
    virtual float getFrequency();
    virtual void setPhase (float phase);
    virtual float getPhase();
    virtual void setAmplitude (float amplitude);
    virtual float getAmplitude();
    // Ends the glide at once: the increment jumps to its target.
    virtual void snapIncrement();
    virtual float processSample() = 0;

protected:
    float frequency_ = 0.0f;
    float amplitude_ = 1.0f;
    float phase_ = 0.0f;
    float targetIncrement_ = 0.0f;
    int rampCount_ = 0;
    int rampLength_ = 0;          // 0 until setSampleRate: the increment never moves before it
    float rampStep_ = 0.0f;
    float increment_ = 0.0f;
    float lastTargetIncrement_ = 0.0f;
    float inverseRampLength_ = 0.0f;
};
