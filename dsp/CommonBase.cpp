/*
 * Stores the gain stage's sample rate; reset is empty until a stage overrides it.
 */
#include "CommonBase.h"

CommonBase::~CommonBase() = default;

void CommonBase::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
}

void CommonBase::reset() {}
