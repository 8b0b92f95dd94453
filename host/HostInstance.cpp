/*
 * Wraps one plug-in processor for a command-line host. create checks and applies a single input
 * bus and a single output bus, then the private constructor sets the rate and the initial block
 * size. initialise prepares the processor, and process runs each block under the callback lock.
 * Block sizes seen so far are kept in lastBufferSize_ and maxBufferSize_, so that re-preparing
 * happens only when a block is longer than any before. setTempo shares that lock so the play head
 * cannot change during a block.
 */
#include "host/HostInstance.h"

#include "host/PluginFactory.h"

namespace
{
juce::AudioChannelSet channelSet (int channels)
{
    // JUCE's canonical set for a count, e.g. 1 gives mono and 2 gives stereo.
    return juce::AudioChannelSet::canonicalChannelSet (channels);
}

juce::AudioProcessor::BusesLayout makeLayout (int inputChannels, int outputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet (inputChannels));
    layout.outputBuses.add (channelSet (outputChannels));
    return layout;
}
} // namespace

bool HostInstance::supportsLayout (juce::AudioProcessor& processor, int inputChannels, int outputChannels)
{
    return processor.checkBusesLayoutSupported (makeLayout (inputChannels, outputChannels));
}

std::unique_ptr<HostInstance> HostInstance::create (double sampleRate, int inputChannels, int outputChannels,
                                                    juce::String& error)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    // The processor can still refuse the layout in setBusesLayout after checkBusesLayoutSupported
    // accepts it, so both results are needed.
    if (! supportsLayout (*processor, inputChannels, outputChannels) || ! processor->setBusesLayout (makeLayout (inputChannels, outputChannels)))
    {
        error = "the plug-in does not accept " + juce::String (inputChannels) + " input and " + juce::String (outputChannels)
              + " output channel(s)";
        return {};
    }

    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<HostInstance> (new HostInstance (std::move (processor), sampleRate, inputChannels, outputChannels));
}

HostInstance::HostInstance (std::unique_ptr<juce::AudioProcessor> processor, double sampleRate, int inputChannels, int outputChannels)
    : processor_ (std::move (processor)), sampleRate_ (sampleRate), inputChannels_ (inputChannels), outputChannels_ (outputChannels)
{
    processor_->setPlayHead (nullptr);
    processor_->setRateAndBufferSizeDetails (sampleRate_, initialBlockSize);
    // Reserves MIDI space up front, so clearing the empty buffer in process allocates nothing.
    midi_.ensureSize (2048);
}

HostInstance::~HostInstance()
{
    processor_->releaseResources();
    processor_->setPlayHead (nullptr);
}

juce::AudioProcessorParameter* HostInstance::findParameter (const juce::String& nameOrId) const
{
    for (auto* parameter : processor_->getParameters())
    {
        // Matches the display name first and then the parameter ID. The first parameter in the
        // processor's order that matches either one wins.
        if (parameter->getName (1024) == nameOrId)
            return parameter;
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->getParameterID() == nameOrId)
                return parameter;
    }
    return nullptr;
}

void HostInstance::setParameter (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValue (normalisedValue);
    parameter.sendValueChangedMessageToListeners (normalisedValue);
}

void HostInstance::setTempo (std::optional<double> bpm)
{
    const juce::ScopedLock lock (processor_->getCallbackLock());

    if (! bpm.has_value())
    {
        processor_->setPlayHead (nullptr);
        // The processor drops the pointer before the play head is destroyed, so it never holds a
        // dangling one.
        playHead_.reset();
        return;
    }

    // An existing play head is reused and only its tempo changes.
    if (playHead_ == nullptr)
        playHead_ = std::make_unique<HostPlayHead> (*bpm);
    else
        playHead_->setBpm (*bpm);

    processor_->setPlayHead (playHead_.get());
}

void HostInstance::initialise()
{
    prepare (lastBufferSize_);
}

void HostInstance::prepare (int blockSize)
{
    // maxBufferSize_ never shrinks, so the processor is always prepared for the longest block seen
    // so far.
    maxBufferSize_ = juce::jmax (maxBufferSize_, blockSize);
    processor_->setRateAndBufferSizeDetails (sampleRate_, maxBufferSize_);
    processor_->prepareToPlay (sampleRate_, maxBufferSize_);
}

void HostInstance::process (const float* const* inputs, float* const* outputs, int numSamples)
{
    const juce::ScopedLock lock (processor_->getCallbackLock());

    if (processor_->isSuspended())
    {
        for (int channel = 0; channel < outputChannels_; ++channel)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        return;
    }

    // The accepted layouts never have more inputs than outputs, so the outputs hold every channel.
    for (int channel = 0; channel < inputChannels_; ++channel)
        if (outputs[channel] != inputs[channel])
            juce::FloatVectorOperations::copy (outputs[channel], inputs[channel], numSamples);

    // The buffer refers to the caller's output arrays without copying them, so processing happens
    // in place.
    juce::AudioBuffer<float> buffer (outputs, outputChannels_, numSamples);
    midi_.clear();

    // For example, after blocks of 1024 then 512, the 512 block only updates the reported size. A
    // later 2048 block also re-prepares the processor at 2048.
    if (numSamples != lastBufferSize_)
    {
        lastBufferSize_ = numSamples;
        processor_->setRateAndBufferSizeDetails (sampleRate_, lastBufferSize_);

        if (numSamples > maxBufferSize_)
            prepare (numSamples);
    }

    // The bypassed path keeps the plug-in's latency and state handling while leaving its DSP
    // unused.
    if (masterBypass_)
        processor_->processBlockBypassed (buffer, midi_);
    else
        processor_->processBlock (buffer, midi_);
}
