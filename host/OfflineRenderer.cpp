#include "host/OfflineRenderer.h"

#include "host/HostInstance.h"

std::optional<juce::AudioBuffer<float>> OfflineRenderer::render (const juce::AudioBuffer<float>& input, double sampleRate,
                                                                 const RenderSettings& settings, juce::String& error)
{
    const auto inputChannels = input.getNumChannels();
    const auto outputChannels = settings.outputChannels.value_or (inputChannels);

    if (settings.blockSize < 1)
    {
        error = "the block size must be at least 1";
        return {};
    }

    auto instance = HostInstance::create (sampleRate, inputChannels, outputChannels, error);
    if (instance == nullptr)
        return {};

    for (const auto& [nameOrId, value] : settings.parameterValues)
    {
        auto* parameter = instance->findParameter (nameOrId);
        if (parameter == nullptr)
        {
            error = "unknown parameter '" + nameOrId + "'";
            return {};
        }
        instance->setParameter (*parameter, value);
    }

    instance->setTempo (settings.bpm);
    instance->setMasterBypass (settings.hostBypass);
    instance->initialise();

    const auto totalSamples = input.getNumSamples();
    juce::AudioBuffer<float> output (outputChannels, totalSamples);
    output.clear();

    // The host's block buffers, reused for every block.
    juce::AudioBuffer<float> blockIn (inputChannels, settings.blockSize);
    juce::AudioBuffer<float> blockOut (outputChannels, settings.blockSize);

    for (int start = 0; start < totalSamples; start += settings.blockSize)
    {
        const auto numSamples = juce::jmin (settings.blockSize, totalSamples - start);

        for (int channel = 0; channel < inputChannels; ++channel)
            blockIn.copyFrom (channel, 0, input, channel, start, numSamples);

        instance->process (blockIn.getArrayOfReadPointers(), blockOut.getArrayOfWritePointers(), numSamples);

        for (int channel = 0; channel < outputChannels; ++channel)
            output.copyFrom (channel, start, blockOut, channel, 0, numSamples);
    }

    return output;
}
