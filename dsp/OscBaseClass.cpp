/*
 * Holds the oscillator's frequency, phase, amplitude and increment-glide state. setSampleRate
 * sizes the glide, recalculate turns the frequency into a target increment, and snapIncrement ends
 * any glide; subclasses step the glide and produce samples.
 */
#include "OscBaseClass.h"

#include "RampLength.h"

OscBaseClass::OscBaseClass() noexcept
{
    rampLength_ = 0;
    OscBaseClass::clearState();
    OscBaseClass::initState();
}

void OscBaseClass::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
    rampLength_ = rampLengthForSampleRate (sampleRateHz);
    // Example: 48000 Hz falls in the 2048-sample class, giving 1/2048 ≈ 0.000488.
    inverseRampLength_ = 1.0f / static_cast<float> (rampLength_);
}

void OscBaseClass::clearState()
{
    phase_ = 0.0f;
}

void OscBaseClass::initState()
{
    amplitude_ = 1.0f;
    frequency_ = 0.0f;
    targetIncrement_ = 0.0f;
    rampCount_ = 0;
    rampStep_ = 0.0f;
    increment_ = 0.0f;
    lastTargetIncrement_ = 0.0f;
}

void OscBaseClass::recalculate()
{
    // Cycles per sample: 5 Hz at 48000 Hz gives about 0.000104.
    targetIncrement_ = frequency_ / sampleRate_;
}

float OscBaseClass::getFrequency()            { return frequency_; }
void OscBaseClass::setPhase (float phase)     { phase_ = phase; }
float OscBaseClass::getPhase()                { return phase_; }
void OscBaseClass::setAmplitude (float value) { amplitude_ = value; }
float OscBaseClass::getAmplitude()            { return amplitude_; }

void OscBaseClass::snapIncrement()
{
    increment_ = targetIncrement_;
    lastTargetIncrement_ = targetIncrement_;
    rampStep_ = 0.0f;
    // A count equal to the length marks the glide as finished.
    rampCount_ = rampLength_;
}
