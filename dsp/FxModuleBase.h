#pragma once

#include "DspBase.h"

// A block that processes whole float buffers in place (sample values as the host delivers them).
// Owned by value by the module or processor that uses it.
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() noexcept;

    virtual void processStereo (float* left, float* right, int numSamples) = 0;
    virtual void processMono (float* buffer, int numSamples) = 0;
};
