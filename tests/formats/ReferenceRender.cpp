// wobbleton_reference_render: the in-process processor as a host drives it when the parameter
// values reach the processor only after the effect has been initialised. That is how the
// framework's LV2 client works: it prepares the processor when the host instantiates the plug-in
// (with the default values) and receives the host's values as events at the start of the first
// block, where the processor's listener forwards each changed value to the effect, which glides
// to it. The host program sets its values before initialising, so the effect starts on them.
//
// Takes the host program's render arguments: [--set ID=VALUE]... [--bpm BPM] [--block N]
// [--channels 1|2] [--host-bypass] IN.wav OUT.wav. Give the values in parameter order and only
// values that differ from the defaults: a format client forwards only changed values, in its
// parameter order. Blocks longer than 1024 samples would prepare the effect again after the
// values arrived, which no format client does.

#include "host/CommandLine.h"
#include "host/HostInstance.h"
#include "host/WavFiles.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "wobbleton_reference_render: error: " << message << std::endl;
    return 2;
}

int run (const juce::StringArray& arguments)
{
    juce::String error;
    const auto commandLine = CommandLine::parse (arguments, error);
    if (! commandLine.has_value())
        return fail (error);
    if (commandLine->mode != CommandLine::Mode::render)
        return fail ("expected IN.wav OUT.wav");

    const auto input = WavFiles::read (commandLine->inputFile, error);
    if (! input.has_value())
        return fail (error);

    const auto& settings = commandLine->settings;
    const auto inputChannels = input->samples.getNumChannels();
    const auto outputChannels = settings.outputChannels.value_or (inputChannels);

    auto instance = HostInstance::create (input->sampleRate, inputChannels, outputChannels, error);
    if (instance == nullptr)
        return fail (error);

    instance->setTempo (settings.bpm);
    instance->setMasterBypass (settings.hostBypass);
    instance->initialise();

    for (const auto& [id, value] : settings.parameterValues)
    {
        auto* parameter = instance->findParameter (id);
        if (parameter == nullptr)
            return fail ("unknown parameter '" + id + "'");
        instance->setParameter (*parameter, value);
    }

    const auto totalSamples = input->samples.getNumSamples();
    juce::AudioBuffer<float> output (outputChannels, totalSamples);
    juce::AudioBuffer<float> blockIn (inputChannels, settings.blockSize);
    juce::AudioBuffer<float> blockOut (outputChannels, settings.blockSize);

    for (int start = 0; start < totalSamples; start += settings.blockSize)
    {
        const auto numSamples = juce::jmin (settings.blockSize, totalSamples - start);

        for (int channel = 0; channel < inputChannels; ++channel)
            blockIn.copyFrom (channel, 0, input->samples, channel, start, numSamples);

        instance->process (blockIn.getArrayOfReadPointers(), blockOut.getArrayOfWritePointers(), numSamples);

        for (int channel = 0; channel < outputChannels; ++channel)
            output.copyFrom (channel, start, blockOut, channel, 0, numSamples);
    }

    if (! WavFiles::write (commandLine->outputFile, output, input->sampleRate, error))
        return fail (error);

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
