#pragma once

#include "FxModuleBase.h"

// A buffer-processing block driven by normalised (0..1) parameters, with a maximum block size in
// samples and the host tempo in beats per minute. The concrete module allocates and frees the
// parameter array; this class only points at it.
class FxBase : public FxModuleBase
{
public:
    FxBase() noexcept = default;

    virtual void setParameter (int index, float normalisedValue) = 0;
    // Reacts to a value already stored by setParameter (restarts ramps, recomputes rates).
    virtual void parameterChanged (int index) = 0;
    virtual float getDefaultParameterValue (int index) = 0;
    virtual float getParameter (int index);
    virtual float* getParameters();
    virtual const char* getParameterName (int index) = 0;
    virtual int getNumParameters();

    virtual void prepare (int maxBlockSize, bool reallocate) = 0;
    virtual int getMaxBlockSize();
    // (Re)allocates and zeroes the module's work buffers.
    virtual void allocate (int numSamples, bool reallocate) = 0;

    // Only stores the tempo; the module compares it with lastBpm_ at its next block.
    virtual void setBpm (float bpm);
    virtual float getBpm();

    // Applies every stored parameter value at once after a full parameter load.
    virtual void initialise() = 0;

protected:
    float* parameters_ = nullptr;
    int numParameters_ = 0;
    int maxBlockSize_ = 0;
    float bpm_ = 120.0f;
    // Tempo at the last tempo-synced rate update; -1 so that the first check always differs.
    float lastBpm_ = -1.0f;
};
