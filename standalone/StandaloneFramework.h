#pragma once

// The framework's standalone plug-in holder and window, which this application builds on. Their
// header expects the plug-in client's modules to be included first.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
