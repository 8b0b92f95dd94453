#pragma once

#include <cmath>

#include "SwellGainRules.h"

// Onset detector on the full-wave rectified signal, two channels with separate state. At each
// onset (the ratio of a peak envelope to a smoothed envelope exceeding the threshold) the output
// gain (0..1) is pulled linearly to 0 within half the length given to setup (about 1.8 ms), then
// rises back towards 1 exponentially with the rise coefficient. Settings change only in setup,
// once per block. Owned by value by AutoVibrato (one for the rate, one for the depth).
class SwellGainFullRec final
{
public:
    SwellGainFullRec() noexcept;
    virtual ~SwellGainFullRec();

    // Stored only; the release coefficient follows at the next setup.
    void setSampleRate (float sampleRateHz);
    void clearState();
    void initState();
    void copyChannelState (int to, int from);

    // Whether this detector has the same settings and state as other, so that it would repeat
    // other's every step on the same input (two detectors set up alike, fed alike).
    bool isInStepWith (const SwellGainFullRec& other) const noexcept { return SwellGainRules::inStep (*this, other); }
    // Takes over the state of a detector that it was in step with and that processed for both.
    void followInStep (const SwellGainFullRec& leader) noexcept    { SwellGainRules::copyState (*this, leader); }

    // riseCoefficient: exp(-1000 / (fs * rise ms)), or 0 for an instant return to 1.
    // length: detector length in samples; the duck lasts half of it.
    void setup (double sensitivity, double riseCoefficient, int length);

    void processSample (double* out, const double* in, int channel) noexcept
    {
        *out = SwellGainRules::process (*this, rectify (*in), channel);
    }

    void processStereoSample (double* outLeft, double* outRight,
                              const double* inLeft, const double* inRight, const bool* linked) noexcept
    {
        SwellGainRules::processStereo (*this, outLeft, outRight, inLeft, inRight, *linked, &rectify);
    }

private:
    friend struct SwellGainRules;

    // |x|, floored; a sample that is not a number counts as the floor.
    static double rectify (double x) noexcept
    {
        const double magnitude = std::abs (x);
        return magnitude > SwellGainRules::floorLevel ? magnitude : SwellGainRules::floorLevel;
    }

    float sampleRate_ = 44100.0f;
    double gain_[2] = { 1.0, 1.0 };
    double fastEnvelope_[2] = { 0.0, 0.0 };
    double slowEnvelope_[2] = { 0.0, 0.0 };
    int duckCounter_[2] = { 0, 0 };
    double duckDecrement_[2] = { 0.0, 0.0 };
    double threshold_ = 0.0;
    double enabled_ = 0.0;          // 1 while the sensitivity is above 0
    double riseCoeff_ = 1.0;
    double releaseCoeff_ = 1.0;
    int duckLength_ = 128;
    double duckStep_ = 1.0 / 128.0;
};
