#pragma once

// Root of the engine's signal-processing blocks that have a sample rate (Hz, single precision) and
// a name. It fixes the state protocol every block follows:
//   clearState  - forget signal memory (buffers, filter states, envelopes, phases);
//   initState   - put settings, counters and coefficients back to their construction values;
//   reset       - clearState, then initState;
//   recalculate - derive coefficients from the current settings and restart ramps.
// A block is owned by value by whoever uses it; nothing here allocates.
class DspBase
{
public:
    DspBase() noexcept;
    virtual ~DspBase();

    virtual void setSampleRate (float sampleRateHz);
    virtual float getSampleRate() const;
    virtual const char* getName() const;

    // clearState runs first so that an initState depending on cleared memory sees it cleared.
    virtual void reset();
    virtual void clearState();
    virtual void flush();
    virtual void initState();
    virtual void recalculate();

protected:
    float sampleRate_ = 44100.0f;
    // Static class-name text, never owned; each constructor in the chain may overwrite it.
    const char* name_ = nullptr;
};
