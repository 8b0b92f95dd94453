/*
 * Hands each reset, channel copy and setup to SwellGainRules, which works on these fields as a
 * friend. In the constructor the order matters: clearState picks the start gain from enabled_, and
 * initState sets enabled_ before clearState reads it.
 */
#include "SwellGainFullRec.h"

SwellGainFullRec::SwellGainFullRec() noexcept
{
    // Disabled at construction, so the gains start at 1.
    initState();
    clearState();
}

SwellGainFullRec::~SwellGainFullRec() = default;

void SwellGainFullRec::setSampleRate (float sampleRateHz) { sampleRate_ = sampleRateHz; }
void SwellGainFullRec::clearState()                       { SwellGainRules::clearState (*this); }
void SwellGainFullRec::initState()                        { SwellGainRules::initState (*this); }
void SwellGainFullRec::copyChannelState (int to, int from) { SwellGainRules::copyChannelState (*this, to, from); }

void SwellGainFullRec::setup (double sensitivity, double riseCoefficient, int length)
{
    SwellGainRules::setup (*this, sensitivity, riseCoefficient, length);
}
