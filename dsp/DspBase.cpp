/*
 * Defaults for the signal blocks: sample rate and name accessors, and state hooks that do nothing
 * until a block overrides them.
 */
#include "DspBase.h"

DspBase::DspBase() noexcept
{
    name_ = "DspBase";
}

DspBase::~DspBase() = default;

void DspBase::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
}

float DspBase::getSampleRate() const
{
    return sampleRate_;
}

const char* DspBase::getName() const
{
    return name_ != nullptr ? name_ : "";
}

void DspBase::reset()
{
    clearState();
    initState();
}

void DspBase::clearState() {}

// Unlike reset, flush skips initState, so settings and coefficients stay as they are.
void DspBase::flush()
{
    clearState();
}

void DspBase::initState() {}

void DspBase::recalculate() {}
