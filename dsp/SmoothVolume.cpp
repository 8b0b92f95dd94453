/*
 * Sizes the gain ramp by sample-rate class and starts or ends it; the header steps it per sample.
 */
#include "SmoothVolume.h"

#include "RampLength.h"

void SmoothVolume::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
    rampLength_ = rampLengthForSampleRate (sampleRateHz);
    rampSamples_ = static_cast<double> (rampLength_);
}

void SmoothVolume::reset()
{
    initState();
}

// A gain has no signal memory.
void SmoothVolume::clearState() {}

void SmoothVolume::initState()
{
    firstRamp_ = true;
    rampCount_ = 0;
    currentGain_ = 0.0;
    gainStep_ = 0.0;
}

void SmoothVolume::setTarget (float gain)
{
    targetGain_ = static_cast<double> (gain);
}

void SmoothVolume::startRamp()
{
    if (firstRamp_)
    {
        // The first ramp sets the gain to the target, so its step is 0 and there is no fade in
        // from 0.
        currentGain_ = targetGain_;
        firstRamp_ = false;
    }

    rampCount_ = 0;
    // Measured from the current gain, so a restart mid-ramp continues from there; 0 to 1 at 48000
    // Hz steps 1/2048 per sample.
    gainStep_ = (1.0 / rampSamples_) * (targetGain_ - currentGain_);
}

void SmoothVolume::snapToTarget()
{
    rampCount_ = static_cast<std::int16_t> (rampLength_);
    currentGain_ = targetGain_;
    gainStep_ = 0.0;
}
