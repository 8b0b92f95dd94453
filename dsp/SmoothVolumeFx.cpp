/*
 * Scales float buffers by a gain that moves in a straight line to each new target: a process call
 * compares the target with the one of the last restart, recalculate spreads the difference over
 * rampLength_ samples, and step adds one increment per sample, landing exactly on the target. The
 * first restart after initState jumps to the target instead of ramping.
 */
#include "SmoothVolumeFx.h"

#include "RampLength.h"

SmoothVolumeFx::SmoothVolumeFx() noexcept
{
    SmoothVolumeFx::clearState();
    SmoothVolumeFx::initState();
}

void SmoothVolumeFx::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
    rampLength_ = rampLengthForSampleRate (sampleRateHz);
}

// A gain has no signal memory.
void SmoothVolumeFx::clearState() {}

void SmoothVolumeFx::initState()
{
    firstRamp_ = true;
    rampCount_ = 0;
    currentGain_ = 0.0f;
    gainStep_ = 0.0f;
}

void SmoothVolumeFx::recalculate()
{
    if (firstRamp_)
    {
        currentGain_ = targetGain_;
        firstRamp_ = false;
    }

    rampCount_ = 0;
    // For example, a length of 2048 from a gain of 0.5 to 1.0 gives a step of 0.5 / 2048, about
    // 0.000244 per sample.
    gainStep_ = (1.0f / static_cast<float> (rampLength_)) * (targetGain_ - currentGain_);
}

void SmoothVolumeFx::setTarget (float gain) { targetGain_ = gain; }
float SmoothVolumeFx::getTarget() const     { return targetGain_; }

void SmoothVolumeFx::snapToTarget()
{
    rampCount_ = static_cast<std::int16_t> (rampLength_);
    currentGain_ = targetGain_;
    gainStep_ = 0.0f;
    lastTarget_ = targetGain_;
}

void SmoothVolumeFx::followTarget() noexcept
{
    if (targetGain_ != lastTarget_)
    {
        recalculate();
        lastTarget_ = targetGain_;
    }
}

void SmoothVolumeFx::processStereo (float* left, float* right, int numSamples)
{
    // Checked once per buffer, so a new target starts ramping with the next buffer.
    followTarget();

    for (int i = 0; i < numSamples; ++i)
    {
        step();
        left[i] *= currentGain_;
        right[i] *= currentGain_;
    }
}

void SmoothVolumeFx::processMono (float* buffer, int numSamples)
{
    followTarget();

    for (int i = 0; i < numSamples; ++i)
    {
        step();
        buffer[i] *= currentGain_;
    }
}
