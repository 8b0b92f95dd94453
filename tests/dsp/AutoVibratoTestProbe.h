#pragma once

#include "dsp/AutoVibrato.h"

// Read-only view of the module's control state, for the engine's unit tests (the module names this
// struct its friend).
struct AutoVibratoTestProbe
{
    static float lfoRateHz (const AutoVibrato& m)     { return m.lfoRateHz_; }
    static float depthAmountMs (const AutoVibrato& m) { return m.depthAmountMs_; }
    static float levelGain (const AutoVibrato& m)     { return m.levelGain_; }
    static bool effectOn (const AutoVibrato& m)       { return m.effectOn_; }
    static bool linkOn (const AutoVibrato& m)         { return m.linkOn_; }
    static bool syncOn (const AutoVibrato& m)         { return m.syncOn_; }
    static int bypassState (const AutoVibrato& m)     { return m.bypassState_; }
    static int fadeLength (const AutoVibrato& m)      { return m.fadeLength_; }
    static float wetGain (const AutoVibrato& m)       { return m.wetGain_; }
    static float dryGain (const AutoVibrato& m)       { return m.dryGain_; }
};
