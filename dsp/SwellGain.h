#pragma once

#include "SwellGainRules.h"

// The half-wave twin of SwellGainFullRec: negative samples count as silence when finding onsets;
// the linked stereo form still picks the louder input by magnitude. Same fields, settings and gain
// curve. Owned by value by whoever runs it.
class SwellGain final
{
public:
    SwellGain() noexcept;
    virtual ~SwellGain();

    void setSampleRate (float sampleRateHz);
    void clearState();
    void initState();
    void copyChannelState (int to, int from);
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

    // x, floored: negative values and a value that is not a number count as the floor.
    static double rectify (double x) noexcept
    {
        return x > SwellGainRules::floorLevel ? x : SwellGainRules::floorLevel;
    }

    float sampleRate_ = 44100.0f;
    double gain_[2] = { 1.0, 1.0 };
    double fastEnvelope_[2] = { 0.0, 0.0 };
    double slowEnvelope_[2] = { 0.0, 0.0 };
    int duckCounter_[2] = { 0, 0 };
    double duckDecrement_[2] = { 0.0, 0.0 };
    double threshold_ = 0.0;
    double enabled_ = 0.0;
    double riseCoeff_ = 1.0;
    double releaseCoeff_ = 1.0;
    int duckLength_ = 128;
    double duckStep_ = 1.0 / 128.0;
};
