#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's factory function, as every plug-in client of the framework calls it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
