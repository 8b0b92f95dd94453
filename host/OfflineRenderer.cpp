#include "host/OfflineRenderer.h"

#include "host/HostInstance.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateDocumentReader.h"

namespace
{
// Restores a host state chunk into the instance, as a host reloading a session does.
bool loadState (juce::AudioProcessor& processor, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock chunk;
    if (! file.existsAsFile() || ! file.loadFileAsData (chunk))
    {
        error = "cannot read the state file '" + file.getFullPathName() + "'";
        return false;
    }

    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    return true;
}

// Loads a preset file through the plug-in's own preset reader and says what it answered.
bool loadPreset (BrenvikWobbletonAudioProcessor& processor, const juce::File& file, juce::String& report, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read the preset file '" + file.getFullPathName() + "': no such file";
        return false;
    }

    const auto read = StateDocumentReader::readFile (file);
    switch (processor.applyStateXml (read.document.get(), true))
    {
        case 1: report = "loaded"; break;
        case 4: report = "loaded, written by a newer version"; break;
        case 2: error = "'" + file.getFullPathName() + "' is another product's preset"; return false;
        default:
            error = "'" + file.getFullPathName() + "' is not a preset of this format" + (read.error.isEmpty() ? "" : ": " + read.error);
            return false;
    }

    // As the editor does after a load: the set now comes from this file.
    auto& program = processor.programs_[processor.currentProgram_];
    program.presetPath[program.activeChannel] = file.getFullPathName();
    return true;
}
} // namespace

std::optional<RenderResult> OfflineRenderer::render (const juce::AudioBuffer<float>& input, double sampleRate,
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

    RenderResult result;
    auto* wobbleton = dynamic_cast<BrenvikWobbletonAudioProcessor*> (&instance->getProcessor());

    if (settings.stateToLoad != juce::File() && ! loadState (instance->getProcessor(), settings.stateToLoad, error))
        return {};

    if (settings.presetToLoad != juce::File())
    {
        if (wobbleton == nullptr)
        {
            error = "this plug-in reads no preset files";
            return {};
        }
        if (! loadPreset (*wobbleton, settings.presetToLoad, result.presetReport, error))
            return {};
    }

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
    auto& output = result.audio;
    output.setSize (outputChannels, totalSamples);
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

    instance->getProcessor().getStateInformation (result.stateChunk);
    if (wobbleton != nullptr)
        result.presetXml = wobbleton->buildStateXml (true);

    return result;
}
