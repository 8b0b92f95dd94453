/*
 * Forwards each reset, channel copy and setup to SwellGainRules, which works on this class's
 * fields as its friend; setSampleRate only stores the rate, which reaches the envelopes at the
 * next setup.
 */
#include "SwellGain.h"

SwellGain::SwellGain() noexcept
{
    // Disabled at construction, so the gains start at 1.
    initState();
    clearState();
}

SwellGain::~SwellGain() = default;

void SwellGain::setSampleRate (float sampleRateHz)  { sampleRate_ = sampleRateHz; }
void SwellGain::clearState()                        { SwellGainRules::clearState (*this); }
void SwellGain::initState()                         { SwellGainRules::initState (*this); }
void SwellGain::copyChannelState (int to, int from) { SwellGainRules::copyChannelState (*this, to, from); }

void SwellGain::setup (double sensitivity, double riseCoefficient, int length)
{
    SwellGainRules::setup (*this, sensitivity, riseCoefficient, length);
}
