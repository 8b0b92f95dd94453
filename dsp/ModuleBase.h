#pragma once

#include "DspBase.h"

// A block that processes one double-precision sample (or one stereo pair) in place per call.
// Owned by value by the module that runs it.
class ModuleBase : public DspBase
{
public:
    ModuleBase() noexcept;

    virtual void processStereoSample (double* left, double* right) = 0;
    virtual void processMonoSample (double* sample) = 0;
};
