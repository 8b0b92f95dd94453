#pragma once

#include "processor/RelaxedAtomic.h"

#include <juce_core/juce_core.h>

// One of the processor's 12 programs: two complete parameter sets, A (0) and B (1), one of them
// active, and for each set the preset file it was last loaded from or saved to. A preset path is
// either a bare file name, resolved in the product preset folder, or a full path.
//
// Host automation writes values from the audio thread while a save reads them on another, so the
// values and the active set are atomic; the preset paths are only touched under the processor's
// state lock.
struct ProgramSlot
{
    static constexpr int numChannels = 2;
    static constexpr int numValues = 14;

    RelaxedAtomic<int> activeChannel { 0 };
    juce::String presetPath[numChannels];
    RelaxedAtomic<float> values[numChannels][numValues] {};
};
