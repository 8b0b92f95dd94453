#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// What a host learns when it registers the plug-in: it builds one temporary processor, reads its
// name, the channel layouts it accepts and its parameters, and deletes it again.
struct PluginRegistration
{
    struct Parameter
    {
        int index = 0;
        juce::String id;
        juce::String name;
        float defaultValue = 0.0f;
        juce::String defaultText;
    };

    struct Layout
    {
        int inputChannels = 0;
        int outputChannels = 0;
    };

    juce::String name;
    std::vector<Layout> layouts;
    std::vector<Parameter> parameters;
    Parameter masterBypass;
    int currentProgram = 0;
    juce::StringArray programNames;

    static PluginRegistration read();

    // The text the host program prints for --info.
    juce::String describe() const;
};
