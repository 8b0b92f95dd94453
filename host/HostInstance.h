#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostPlayHead.h"

#include <memory>
#include <optional>

// One insert of the plug-in as a host drives it: the processor comes from the factory function,
// is prepared with the host rate and a block size of 1024 when the effect is initialised, and
// again before any block longer than any before. Each block runs under the processor's callback
// lock with the inputs copied into the output buffers first; while processing is suspended the
// block is silenced without calling the processor, and while the host's own master bypass is on
// the framework's pass-through runs instead (the plug-in never hears of that bypass).
class HostInstance
{
public:
    static constexpr int initialBlockSize = 1024;
    static constexpr const char* masterBypassId = "MasterBypassID";
    static constexpr const char* masterBypassName = "Master Bypass";

    // Creates the processor and applies the channel layout; fails when the plug-in refuses it.
    static std::unique_ptr<HostInstance> create (double sampleRate, int inputChannels, int outputChannels,
                                                 juce::String& error);

    static bool supportsLayout (juce::AudioProcessor& processor, int inputChannels, int outputChannels);

    ~HostInstance();

    juce::AudioProcessor& getProcessor() { return *processor_; }
    int getNumInputChannels() const { return inputChannels_; }
    int getNumOutputChannels() const { return outputChannels_; }

    // A parameter change from the host: the value is set and the plug-in's listeners are told.
    void setParameter (juce::AudioProcessorParameter& parameter, float normalisedValue);
    juce::AudioProcessorParameter* findParameter (const juce::String& nameOrId) const;

    void setMasterBypass (bool bypassed) { masterBypass_ = bypassed; }

    // With a tempo the host offers a play head that reports it; without one it offers none.
    void setTempo (std::optional<double> bpm);

    // Effect initialisation: the first preparation, at the initial block size.
    void initialise();

    // One host block. inputs holds getNumInputChannels() channels, outputs getNumOutputChannels()
    // channels of numSamples each. Allocates nothing unless the block is the longest yet.
    void process (const float* const* inputs, float* const* outputs, int numSamples);

private:
    HostInstance (std::unique_ptr<juce::AudioProcessor> processor, double sampleRate, int inputChannels, int outputChannels);

    void prepare (int blockSize);

    std::unique_ptr<juce::AudioProcessor> processor_;
    double sampleRate_;
    int inputChannels_;
    int outputChannels_;
    int lastBufferSize_ = initialBlockSize;
    int maxBufferSize_ = initialBlockSize;
    bool masterBypass_ = false;
    std::unique_ptr<HostPlayHead> playHead_;
    juce::MidiBuffer midi_;
};
