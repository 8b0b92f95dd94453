/*
 * Runs one offline render. It checks the block size and creates a host instance for the source's
 * rate and channels. It then restores a state chunk, then a preset, then single parameter values,
 * in that order, so each can override the one before. Only then are tempo and bypass set and the
 * effect initialised. Blocks are pulled from the source, processed and written to the sink until
 * the input ends. After that, silent blocks carry the plug-in's tail until it is used up. The
 * in-memory overload wraps a buffer in a source and a sink and keeps the sink's samples.
 */
#include "host/OfflineRenderer.h"

#include "host/BufferStreams.h"
#include "host/DocumentFiles.h"
#include "host/FileChecks.h"
#include "host/HostInstance.h"

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateXmlReader.h"

#include <cmath>
#include <limits>

namespace
{
// Restores a host state chunk into the instance, as a host reloading a session does.
bool loadState (juce::AudioProcessor& processor, const juce::File& file, juce::String& error)
{
    // On failure, error is left as DocumentFiles filled it.
    const auto chunk = DocumentFiles::readState (file, error);
    if (! chunk.has_value())
        return false;

    // Once the file is read, the load counts as done whatever the processor makes of the chunk.
    processor.setStateInformation (chunk->getData(), (int) chunk->getSize());
    return true;
}

// Loads a preset file through the plug-in's own preset reader and says what it answered.
bool loadPreset (BrenvikWobbletonAudioProcessor& processor, const juce::File& file, juce::String& report, juce::String& error)
{
    const auto document = DocumentFiles::readPreset (file, error);
    if (document == nullptr)
        return false;

    // As the editor does: the set now comes from this file.
    switch (processor.loadPreset (document.get(), file.getFullPathName()))
    {
        case StateXmlReader::presetLoaded: report = "loaded"; break;
        case StateXmlReader::presetFromNewerVersion: report = "loaded, written by a newer version"; break;
        // Any other answer from the preset reader fails the render.
        default:
            error = FileChecks::quoted (file) + " is not a preset of this format";
            return false;
    }
    return true;
}
} // namespace

std::optional<RenderResult> OfflineRenderer::render (SampleSource& source, SampleSink& sink, const RenderSettings& settings,
                                                     juce::String& error, const Progress& progress)
{
    const auto inputChannels = source.getNumChannels();
    const auto outputChannels = outputChannelsFor (settings, inputChannels);

    if (settings.blockSize < 1)
    {
        error = "the block size must be at least 1";
        return {};
    }

    auto instance = HostInstance::create (source.getSampleRate(), inputChannels, outputChannels, error);
    if (instance == nullptr)
        return {};

    RenderResult result;
    // Null when the instance holds some other processor; preset files are then refused and no
    // preset XML is built.
    auto* wobbleton = dynamic_cast<BrenvikWobbletonAudioProcessor*> (&instance->getProcessor());

    // An empty File means none was asked for.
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

    // The first unknown name or ID stops the render before any block is processed. Values apply in
    // the listed order, so a parameter named twice keeps its last value.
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

    // The host's block buffers, reused for every block: the only audio memory of the render.
    juce::AudioBuffer<float> blockIn (inputChannels, settings.blockSize);
    juce::AudioBuffer<float> blockOut (outputChannels, settings.blockSize);
    juce::int64 done = 0;

    // Counted from where the input really ends, which may be before its header said.
    auto tailLeft = tailSamplesFor (settings, source.getSampleRate());
    bool inputEnded = false;

    for (;;)
    {
        int numSamples = 0;
        if (! inputEnded)
        {
            // A short read is processed as it is; only a read of zero frames marks the end of the
            // input.
            numSamples = source.read (blockIn.getArrayOfWritePointers(), settings.blockSize, error);
            if (numSamples < 0)
                return {};
            if (numSamples == 0)
            {
                inputEnded = true;
                // Cleared once, so every tail block processes silence rather than what the last
                // input block left in the buffer.
                blockIn.clear();
            }
        }
        if (inputEnded)
        {
            // For example, a tail of 2500 samples with blocks of 1024 gives 1024, 1024 and 452,
            // then 0, which ends the loop.
            numSamples = (int) juce::jmin<juce::int64> (settings.blockSize, tailLeft);
            tailLeft -= numSamples;
        }
        // With no tail, as under the host's bypass, the loop ends as soon as the input does.
        if (numSamples == 0)
            break;

        // The buffers always hold blockSize frames; only the first numSamples are processed and
        // written.
        instance->process (blockIn.getArrayOfReadPointers(), blockOut.getArrayOfWritePointers(), numSamples);

        if (! sink.write (blockOut.getArrayOfReadPointers(), numSamples, error))
            return {};

        done += numSamples;
        if (progress)
            progress (done);
    }

    // Taken after the last block, as the instance stands once the whole clip has passed through
    // it.
    instance->getProcessor().getStateInformation (result.stateChunk);
    if (wobbleton != nullptr)
        result.presetXml = wobbleton->buildStateXml (true);

    return result;
}

// For example, a tail of 1.5 s at 44100 Hz gives 66150 samples, and 0.00001 s rounds up to 1.
juce::int64 OfflineRenderer::tailSamplesFor (const RenderSettings& settings, double sampleRate)
{
    if (settings.hostBypass)
        return 0;

    // Rounded up: the last input sample is read back once the longest delay has passed.
    return (juce::int64) std::ceil (BrenvikWobbletonAudioProcessor::tailLengthSeconds() * sampleRate);
}

std::optional<RenderResult> OfflineRenderer::render (const juce::AudioBuffer<float>& input, double sampleRate,
                                                     const RenderSettings& settings, juce::String& error)
{
    BufferSource source (input, sampleRate);
    // Capped at the largest int, the type BufferSink takes for its length.
    const auto expectedLength = juce::jmin<juce::int64> (outputLengthFor (settings, input.getNumSamples(), sampleRate), std::numeric_limits<int>::max());
    BufferSink sink (outputChannelsFor (settings, input.getNumChannels()), (int) expectedLength);

    auto result = render (source, sink, settings, error);
    if (result.has_value())
        result->audio = sink.takeSamples();
    return result;
}
