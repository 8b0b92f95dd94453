#pragma once

#include "ModuleModel.h"
#include "ModulatingDelayLine.h"
#include "OnePole.h"
#include "SmoothVolume.h"
#include "SwellGainFullRec.h"
#include "WavetableVibratoOsc.h"

#include <atomic>

class DepthFromGain;

// The automatic-vibrato effect module. Each channel runs through a 10 Hz high-pass, a delay line
// swept around a 4 ms centre delay by a raised-cosine LFO, a second 10 Hz high-pass and a ramped
// output gain. Two onset detectors shape the sweep: at each note onset one ducks the LFO rate
// (down to a standstill) and the other the depth, and both swell back over their rise times.
// Takes 14 normalised parameters (0..1); rates in Hz, depth and delays in ms, tempo in bpm.
// Processes float buffers in place, internally in double precision except the LFO, the modulation
// product and the on/off crossfade (single precision). Owned by value by the plug-in processor.
//
// Audio thread: processMono/processStereo allocate nothing and take no lock, except that a block
// longer than the dry buffers hold reallocates them. The parameter road (setParameter,
// parameterChanged) takes no lock and allocates nothing either, so a host may automate from the
// audio thread. Parameter setters may run on other threads; they write plain members read at the
// next block, and the on/off switch only publishes its target: the crossfade state belongs to the
// thread that processes.
class AutoVibrato final : public ModuleModel
{
public:
    enum ParameterIndex
    {
        onBypass = 0,
        linkOn,
        rateSensitivity,
        rateRise,
        rateInvertOn,
        rateFreq,
        rateFreqSync,
        depthSensitivity,
        depthRise,
        depthInvertOn,
        depthAmount,
        level,
        stereoOn,
        syncOn,
        numParameterIndices
    };

    // The sweep moves the read position between the centre delay and the centre delay plus the
    // full depth, so the output runs on for up to longestDelayMs after the input ends.
    static constexpr float centreDelayMs = 4.0f;
    static constexpr float fullDepthMs = 20.0f;
    static constexpr float longestDelayMs = centreDelayMs + fullDepthMs;

    AutoVibrato();
    ~AutoVibrato() override;

    AutoVibrato (const AutoVibrato&) = delete;
    AutoVibrato& operator= (const AutoVibrato&) = delete;

    // Life cycle: setSampleRate, prepare, then reset, setBpm, setParameter for every index and
    // initialise; after that processMono/processStereo per block.
    void setSampleRate (float sampleRateHz) override;
    void prepare (int maxBlockSize, bool reallocate) override;
    void allocate (int numSamples, bool reallocate) override;
    void clearState() override;
    void initState() override;
    void recalculate() override;

    void setParameter (int index, float normalisedValue) override;
    void parameterChanged (int index) override;
    float getDefaultParameterValue (int index) override;
    const char* getParameterName (int index) override;

    // Applies every stored value at once: no crossfade, no glides, empty delay lines.
    void initialise() override;

    void processMono (float* buffer, int numSamples) override;
    void processStereo (float* left, float* right, int numSamples) override;
    void processInPlace (float* first, float* second, int numSamples) override;

    // On the processing thread, at the start of a block: starts the 4.5 ms on/off crossfade when
    // the published switch target changed; a switch during a running fade reverses it from the
    // gains reached.
    void updateBypassState();
    // Derives the base LFO rate, free (RateFreq) or locked to the host tempo (RateFreqSync).
    void updateLfoRate();
    // Stores StereoOn and announces a change of the channel arrangement to action listeners. Only
    // the message thread announces (sending locks and posts); a change made on another thread is
    // announced with the next change made there.
    void setStereoMode (bool on);

    void setRateFreq (float value);
    void setDepthAmountMs (float depthMs);
    void setEffectOn (bool on);
    void setLinkOn (bool on);
    void setRateSensitivity (float value);
    void setRateRise (float value);
    void setRateInvertOn (bool on);
    void setRateFreqSync (float value);
    void setDepthSensitivity (float value);
    void setDepthRise (float value);
    void setDepthInvertOn (bool on);
    void setSyncOn (bool on);
    void setLevelGain (float gain);

private:
    // Read-only access for the engine's unit tests to the control state (rates, crossfade).
    friend struct AutoVibratoTestProbe;

    // Crossfade states.
    static constexpr int bypassed = 0;
    static constexpr int fadingIn = 1;
    static constexpr int effectActive = 2;
    static constexpr int fadingOut = 3;

    struct BlockSettings
    {
        bool rateInvertOn;
        bool depthInvertOn;
        float lfoRateHz;
        // The depth detector is set up like the rate detector and holds the same state (equal
        // sensitivities and rises, as in the defaults): it would repeat the rate detector's every
        // step, so the rate detector's gains serve for both and the depth detector takes over its
        // state at the end of the block.
        bool detectorsInStep;
    };

    void beginBlock (int numSamples);
    void advanceFade (bool fadeIn) noexcept;
    void feedDelayLinesMono (const float* buffer, int numSamples) noexcept;
    void feedDelayLinesStereo (const float* left, const float* right, int numSamples) noexcept;
    void clearAllButTheLines();
    void takeMessageThread();
    BlockSettings setupDetectors();
    float sweepFromOneInput (const double& detectorInput, const BlockSettings& block, const DepthFromGain& depthFromGain);
    void processMonoCore (float* buffer, int numSamples);
    void processStereoCore (float* left, float* right, int numSamples);

    SwellGainFullRec rateDetector_;
    SwellGainFullRec depthDetector_;
    WavetableVibratoOsc lfoLeft_;
    WavetableVibratoOsc lfoRight_;
    ModulatingDelayLine delayLeft_;
    ModulatingDelayLine delayRight_;
    OnePole inputFilter_;
    OnePole outputFilter_;
    SmoothVolume outputLevel_;

    bool effectOn_ = false;
    bool lastEffectOn_ = false;
    bool linkOn_ = false;
    float rateSensitivity_ = 0.0f;
    float rateRise_ = 0.0f;
    float rateFreq_ = 0.0f;
    bool rateInvertOn_ = false;
    float rateFreqSync_ = 0.0f;
    float lfoRateHz_ = 0.01f;       // base LFO rate, never below 0.01 Hz
    float depthSensitivity_ = 0.0f;
    float depthRise_ = 0.0f;
    bool depthInvertOn_ = false;
    float depthAmountMs_ = 0.0f;    // 0..20 ms
    float levelGain_ = 0.0f;        // 0..2
    bool syncOn_ = false;
    bool stereoOn_ = false;
    bool stereoActive_ = false;
    bool lastBroadcastStereo_ = true;

    float* dryLeft_ = nullptr;      // dry copies of the block during a crossfade
    float* dryRight_ = nullptr;
    // The switch's target as the parameter road last published it; only the processing thread
    // compares it with lastEffectOn_ and starts fades.
    std::atomic<bool> requestedEffectOn_ { false };
    // The message thread seen when the module was built or synchronised; null when none was.
    std::atomic<juce::Thread::ThreadID> messageThread_ { nullptr };
    int bypassState_ = bypassed;
    int fadeLength_ = 0;
    float fadeStep_ = 0.0f;
    float wetGain_ = 0.0f;
    float dryGain_ = 1.0f;

    // Floats held by each dry buffer. prepare may lower maxBlockSize_ below it, and a later
    // prepare without reallocation may ask for more than that lower size.
    int dryCapacity_ = 0;
};
