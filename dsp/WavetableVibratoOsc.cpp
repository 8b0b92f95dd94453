#include "WavetableVibratoOsc.h"

WavetableVibratoOsc::WavetableVibratoOsc() noexcept
{
    WavetableVibratoOsc::clearState();
    WavetableVibratoOsc::initState();

    // Raised cosine over one table cycle, computed in single precision.
    for (int i = 0; i < tableSize; ++i)
        table_[i] = std::cos (static_cast<float> (i) * 0.0009765625f * 6.2831855f) * 0.5f + 0.5f;
}

void WavetableVibratoOsc::clearState()
{
    phase_ = 0.0f;
    tablePhase_ = 0.0f;
}

void WavetableVibratoOsc::initState()
{
    OscBaseClass::initState();
    tablePhase_ = 0.0f;
}
