#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "FxBase.h"

// A parameterised buffer module that knows its channel counts and can announce changes of its
// input/output arrangement as juce action messages. Owned by value by the plug-in processor.
class ModuleModel : public FxBase,
                    public juce::ActionBroadcaster
{
public:
    ModuleModel();
    ~ModuleModel() override;

    // Buffer processing is left to the concrete module.
    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* buffer, int numSamples) override;

    virtual void setNumInputChannels (int numChannels);
    virtual int getNumInputChannels();
    virtual void setNumOutputChannels (int numChannels);
    virtual int getNumOutputChannels();

    virtual bool queryOption();

    // Free-form tags and a mark for whoever arranges modules; the engine gives them no meaning.
    virtual void setTagA (int tag);
    virtual int getTagA();
    virtual void setTagB (int tag);
    virtual int getTagB();
    virtual bool isMarked();
    virtual void mark();
    virtual void unmark();

    // Processes two buffers of numSamples samples: one input channel runs the mono path and
    // copies its result to the second buffer; two input channels run the stereo path.
    virtual void processInPlace (float* first, float* second, int numSamples);

protected:
    bool marked_ = false;
    int tagA_ = 0;
    int tagB_ = 0;
    int numInputChannels_ = 1;
    int numOutputChannels_ = 1;
};
