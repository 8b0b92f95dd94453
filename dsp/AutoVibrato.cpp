#include "AutoVibrato.h"

#include "DepthCurve.h"
#include "InputSanitiser.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int numAutoVibratoParameters = 14;

    constexpr const char* parameterNames[numAutoVibratoParameters] = {
        "OnBypass", "LinkOn", "RateSensitivity", "RateRise", "RateInvertOn", "RateFreq", "RateFreqSync",
        "DepthSensitivity", "DepthRise", "DepthInvertOn", "DepthAmount", "Level", "StereoOn", "SyncOn"
    };

    // RateFreqSync 1/6 is division 3, a whole note.
    constexpr float defaultValues[numAutoVibratoParameters] = {
        1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f / 6.0f,
        0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f
    };

    // Note length in eighth notes of each tempo division, "8/1" to "1/32T". The triplets keep
    // their three-decimal lengths (2.666, not 8/3).
    constexpr float divisionEighths[19] = {
        64.0f, 32.0f, 16.0f, 8.0f, 6.0f, 4.0f, 2.666f, 3.0f, 2.0f, 1.333f,
        1.5f, 1.0f, 0.666f, 0.75f, 0.5f, 0.333f, 0.375f, 0.25f, 0.166f
    };
    constexpr float quarterNoteEighths = 2.0f;
    // The fastest tempo hosts offer. Above it, and at any tempo for a rate that would come near the
    // sample rate, the LFO's increment could pass the table size (one wrap per sample no longer
    // enough); 999 bpm at "1/32T" is about 200 Hz.
    constexpr float maxBpm = 999.0f;
    constexpr float maxLfoRateOfSampleRate = 0.25f;

    constexpr float highPassCutoffHz = 10.0f;
    constexpr float crossfadeSeconds = 0.0045f;
    // 160 samples at 44100 Hz, to eleven places.
    constexpr double detectorLengthSeconds = 0.00362811791;

    bool isOn (float normalisedValue) noexcept { return normalisedValue > 0.5f; }

    // The control curve: (81^x - 1) / 80, 0 at x = 0, 0.1 at 0.5, 1 at 1.
    float controlCurve (float x) noexcept    { return (std::pow (81.0f, x) - 1.0f) * 0.0125f; }
    double controlCurve (double x) noexcept  { return (std::pow (81.0, x) - 1.0) * 0.0125; }

    // Per-sample recovery coefficient of a detector for a rise of x on the control curve times
    // 4000 ms; no rise at all returns the gain to 1 at once.
    double riseCoefficient (float rise, double sampleRateHz) noexcept
    {
        if (! (rise > 0.0f))
            return 0.0;

        return std::exp (-1000.0 / ((sampleRateHz * controlCurve (static_cast<double> (rise))) * 4000.0));
    }
}

AutoVibrato::AutoVibrato()
{
    parameters_ = new float[numAutoVibratoParameters];
    name_ = "AutoVibrato";
    numParameters_ = numAutoVibratoParameters;
    stereoActive_ = false;
    lastBroadcastStereo_ = true;
    takeMessageThread();

    // StereoOn's default therefore announces the mono arrangement once.
    for (int i = 0; i < numAutoVibratoParameters; ++i)
        setParameter (i, defaultValues[i]);

    dryLeft_ = nullptr;
    dryRight_ = nullptr;

    clearState();
    initState();
}

AutoVibrato::~AutoVibrato()
{
    delete[] parameters_;
    parameters_ = nullptr;
    delete[] dryLeft_;
    dryLeft_ = nullptr;
    delete[] dryRight_;
    dryRight_ = nullptr;
}

void AutoVibrato::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
    lfoLeft_.setSampleRate (sampleRateHz);
    lfoRight_.setSampleRate (sampleRateHz);
    delayLeft_.setSampleRate (sampleRateHz);
    delayRight_.setSampleRate (sampleRateHz);
    inputFilter_.setSampleRate (sampleRateHz);
    outputFilter_.setSampleRate (sampleRateHz);
    rateDetector_.setSampleRate (sampleRateHz);
    depthDetector_.setSampleRate (sampleRateHz);
    outputLevel_.setSampleRate (sampleRateHz);
}

void AutoVibrato::prepare (int maxBlockSize, bool reallocate)
{
    maxBlockSize_ = maxBlockSize;
    allocate (maxBlockSize, reallocate);
}

void AutoVibrato::allocate (int numSamples, bool reallocate)
{
    // Also reallocate when the buffers are too small: zeroing or copying past them would corrupt
    // the heap.
    if (reallocate || numSamples > dryCapacity_)
    {
        delete[] dryLeft_;
        delete[] dryRight_;
        dryLeft_ = new float[static_cast<size_t> (numSamples)];
        dryRight_ = new float[static_cast<size_t> (numSamples)];
        dryCapacity_ = numSamples;
    }

    std::fill_n (dryLeft_, numSamples, 0.0f);
    std::fill_n (dryRight_, numSamples, 0.0f);
}

void AutoVibrato::clearState()
{
    lfoLeft_.clearState();
    lfoRight_.clearState();
    delayLeft_.clearState();
    delayRight_.clearState();
    inputFilter_.clearState();
    outputFilter_.clearState();
    rateDetector_.clearState();
    depthDetector_.clearState();
    outputLevel_.clearState();
}

void AutoVibrato::initState()
{
    lfoLeft_.initState();
    lfoRight_.initState();
    delayLeft_.initState();
    delayRight_.initState();
    inputFilter_.initState();
    outputFilter_.initState();
    rateDetector_.initState();
    depthDetector_.initState();
    outputLevel_.initState();
}

void AutoVibrato::recalculate()
{
    updateBypassState();
    updateLfoRate();
    delayLeft_.recalculate();
    delayRight_.recalculate();
    inputFilter_.recalculate();
    outputFilter_.recalculate();
    outputLevel_.startRamp();
}

void AutoVibrato::setParameter (int index, float normalisedValue)
{
    const float v = normalisedValue;

    if (index >= 0 && index < numParameters_)
        parameters_[index] = v;

    // The continuous values are held within 0..1 (NaN counts as 0): a NaN level or depth, or a
    // huge level, would make the output non-finite. The note division has its own rule for
    // values outside its range, and the switches compare.
    const float unit = InputSanitiser::parameterValue (v);

    switch (index)
    {
        case onBypass:          effectOn_ = isOn (v); break;
        case linkOn:            linkOn_ = isOn (v); break;
        case rateSensitivity:   rateSensitivity_ = unit; break;
        case rateRise:          rateRise_ = unit; break;
        case rateInvertOn:      rateInvertOn_ = isOn (v); break;
        case rateFreq:          setRateFreq (unit); break;
        case rateFreqSync:      rateFreqSync_ = v; break;
        case depthSensitivity:  depthSensitivity_ = unit; break;
        case depthRise:         depthRise_ = unit; break;
        case depthInvertOn:     depthInvertOn_ = isOn (v); break;
        case depthAmount:       setDepthAmountMs (controlCurve (unit) * fullDepthMs); break;
        case level:             setLevelGain (unit + unit); break;
        case stereoOn:          setStereoMode (isOn (v)); break;
        case syncOn:            syncOn_ = isOn (v); break;
        default:                break;
    }
}

void AutoVibrato::parameterChanged (int index)
{
    switch (index)
    {
        case onBypass:
            // Only the target: the processing thread starts the fade at its next block, so that
            // the fade state has one writer and the switch always ends where its parameter is.
            requestedEffectOn_.store (effectOn_);
            break;

        case rateFreq:
        case rateFreqSync:
        case stereoOn:
        case syncOn:
            updateLfoRate();
            break;

        case depthAmount:
            delayLeft_.restartDepthRamp();
            delayRight_.restartDepthRamp();
            break;

        case level:
            outputLevel_.startRamp();
            break;

        default:
            // Sensitivities, rises, inverts and LinkOn are read at the start of the next block.
            break;
    }
}

float AutoVibrato::getDefaultParameterValue (int index)
{
    return (index >= 0 && index < numAutoVibratoParameters) ? defaultValues[index] : 0.0f;
}

const char* AutoVibrato::getParameterName (int index)
{
    return (index >= 0 && index < numAutoVibratoParameters) ? parameterNames[index] : "";
}

void AutoVibrato::initialise()
{
    takeMessageThread();

    lastEffectOn_ = effectOn_;
    requestedEffectOn_.store (effectOn_);
    fadeLength_ = static_cast<int> (sampleRate_ * crossfadeSeconds);
    fadeStep_ = 1.0f / static_cast<float> (fadeLength_);
    wetGain_ = effectOn_ ? 1.0f : 0.0f;
    dryGain_ = effectOn_ ? 0.0f : 1.0f;
    bypassState_ = effectOn_ ? effectActive : bypassed;

    delayLeft_.setDelayMs (centreDelayMs);
    delayRight_.setDelayMs (centreDelayMs);
    inputFilter_.setCutoff (highPassCutoffHz);
    outputFilter_.setCutoff (highPassCutoffHz);
    delayLeft_.setDepthMs (depthAmountMs_);
    delayRight_.setDepthMs (depthAmountMs_);
    outputLevel_.setTarget (levelGain_);
    setStereoMode (stereoOn_);

    recalculate();

    // Everything at its target at once: no glide follows a full load.
    lfoLeft_.snapIncrement();
    lfoRight_.snapIncrement();
    delayLeft_.snapToTargets();
    delayRight_.snapToTargets();
}

void AutoVibrato::updateBypassState()
{
    const bool target = requestedEffectOn_.load (std::memory_order_relaxed);
    if (target == lastEffectOn_)
        return;

    // The gains stay where they are, so a switch during a fade reverses it without a jump.
    fadeLength_ = static_cast<int> (sampleRate_ * crossfadeSeconds);
    fadeStep_ = 1.0f / static_cast<float> (fadeLength_);
    bypassState_ = target ? fadingIn : fadingOut;
    lastEffectOn_ = target;
}

void AutoVibrato::updateLfoRate()
{
    float rateHz;

    if (syncOn_)
    {
        // Nearest division, a value exactly halfway going to the even index.
        const float product = rateFreqSync_ * 18.0f;
        const double index = std::nearbyint (static_cast<double> (product));
        const float eighths = (index >= 0.0 && index <= 18.0) ? divisionEighths[static_cast<int> (index)]
                                                              : quarterNoteEighths;

        // One LFO cycle per note length; a quarter note lasts 60 / bpm seconds. A tempo that is
        // not a number stays one and gives the slowest rate below.
        const float bpm = bpm_ > maxBpm ? maxBpm : bpm_;
        rateHz = 1.0f / ((60.0f / bpm) * (eighths * 0.5f));
    }
    else
    {
        rateHz = controlCurve (rateFreq_) * 20.0f;
    }

    const float maxRateHz = sampleRate_ * maxLfoRateOfSampleRate;
    lfoRateHz_ = rateHz >= 0.01f ? (rateHz < maxRateHz ? rateHz : maxRateHz) : 0.01f;

    lfoLeft_.setFrequency (lfoRateHz_);
    lfoRight_.setFrequency (lfoRateHz_);
    lfoLeft_.recalculate();
    lfoRight_.recalculate();
}

void AutoVibrato::setStereoMode (bool on)
{
    stereoOn_ = on;

    if (getNumInputChannels() == 1)
    {
        stereoActive_ = stereoOn_;

        // Sending takes the broadcaster's lock and posts a message, which a host's audio thread
        // (where automation may arrive) must not do; the thread test itself is lock-free.
        const auto* messageThread = messageThread_.load (std::memory_order_relaxed);
        if (stereoActive_ != lastBroadcastStereo_ && messageThread != nullptr
            && juce::Thread::getCurrentThreadId() == messageThread)
        {
            // Built once, so that a change announced from a host thread does not allocate.
            static const juce::String arrangeMessage ("ModuleViewController arrangeModelInputsOutputs");
            sendActionMessage (arrangeMessage);
            lastBroadcastStereo_ = stereoActive_;
        }
    }
    else
    {
        lastBroadcastStereo_ = ! stereoActive_;
    }
}

void AutoVibrato::takeMessageThread()
{
    // Asking the message manager locks, so it is asked here, where the module is built or
    // synchronised, never on the parameter road.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThread_.store (juce::Thread::getCurrentThreadId());
}

void AutoVibrato::setRateFreq (float value)
{
    rateFreq_ = value;
}

void AutoVibrato::setDepthAmountMs (float depthMs)
{
    depthAmountMs_ = depthMs;
    delayLeft_.setDepthMs (depthMs);
    delayRight_.setDepthMs (depthMs);
}

void AutoVibrato::setEffectOn (bool on)               { effectOn_ = on; }
void AutoVibrato::setLinkOn (bool on)                 { linkOn_ = on; }
void AutoVibrato::setRateSensitivity (float value)    { rateSensitivity_ = value; }
void AutoVibrato::setRateRise (float value)           { rateRise_ = value; }
void AutoVibrato::setRateInvertOn (bool on)           { rateInvertOn_ = on; }
void AutoVibrato::setRateFreqSync (float value)       { rateFreqSync_ = value; }
void AutoVibrato::setDepthSensitivity (float value)   { depthSensitivity_ = value; }
void AutoVibrato::setDepthRise (float value)          { depthRise_ = value; }
void AutoVibrato::setDepthInvertOn (bool on)          { depthInvertOn_ = on; }
void AutoVibrato::setSyncOn (bool on)                 { syncOn_ = on; }

void AutoVibrato::setLevelGain (float gain)
{
    levelGain_ = gain;
    outputLevel_.setTarget (levelGain_);
}

//==============================================================================
// Processing

void AutoVibrato::beginBlock (int numSamples)
{
    // A block longer than the last preparation: the dry buffers grow only when they do not
    // already hold it (an earlier, larger preparation left room), the one allocation that can
    // happen on the audio thread.
    if (numSamples > maxBlockSize_)
        prepare (numSamples, false);

    // A tempo that is not a number always counts as changed.
    if (syncOn_ && bpm_ != lastBpm_)
    {
        lastBpm_ = bpm_;
        updateLfoRate();
    }

    updateBypassState();
}

void AutoVibrato::advanceFade (bool fadeIn) noexcept
{
    // The gain that rises (wet when fading in, dry when fading out) decides the end. The test
    // follows the sample's output: the sample on which it first reaches 1 still uses the stepped
    // values, and the exact end values apply from the next one.
    float& rising = fadeIn ? wetGain_ : dryGain_;
    float& falling = fadeIn ? dryGain_ : wetGain_;

    if (rising < 1.0f)
    {
        rising += fadeStep_;
        falling -= fadeStep_;
    }
    else
    {
        rising = 1.0f;
        falling = 0.0f;
        bypassState_ = fadeIn ? effectActive : bypassed;
    }
}

void AutoVibrato::processMono (float* buffer, int numSamples)
{
    InputSanitiser::sanitise (buffer, numSamples);
    beginBlock (numSamples);

    const int state = bypassState_;

    if (state == effectActive)
    {
        processMonoCore (buffer, numSamples);
        return;
    }

    if (state != fadingIn && state != fadingOut)
    {
        // Bypassed: the buffer keeps the input; only the input high-pass and the delay line go
        // on taking it in.
        feedDelayLinesMono (buffer, numSamples);
        return;
    }

    std::copy_n (buffer, numSamples, dryLeft_);
    processMonoCore (buffer, numSamples);

    const bool fadeIn = state == fadingIn;

    for (int i = 0; i < numSamples; ++i)
    {
        buffer[i] = wetGain_ * buffer[i] + dryGain_ * dryLeft_[i];
        advanceFade (fadeIn);
    }

    if (! fadeIn && bypassState_ == bypassed)
        clearAllButTheLines();
}

void AutoVibrato::processStereo (float* left, float* right, int numSamples)
{
    InputSanitiser::sanitise (left, numSamples);
    InputSanitiser::sanitise (right, numSamples);
    beginBlock (numSamples);

    const int state = bypassState_;

    if (state == effectActive)
    {
        processStereoCore (left, right, numSamples);
        return;
    }

    if (state != fadingIn && state != fadingOut)
    {
        feedDelayLinesStereo (left, right, numSamples);
        return;
    }

    std::copy_n (left, numSamples, dryLeft_);
    std::copy_n (right, numSamples, dryRight_);
    processStereoCore (left, right, numSamples);

    const bool fadeIn = state == fadingIn;

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = wetGain_ * left[i] + dryGain_ * dryLeft_[i];
        right[i] = wetGain_ * right[i] + dryGain_ * dryRight_[i];
        advanceFade (fadeIn);
    }

    if (! fadeIn && bypassState_ == bypassed)
        clearAllButTheLines();
}

// While the effect is off the delay lines keep taking in the high-passed input, as they would when
// on, so a switch-on fades in the real recent signal (not an empty line that would let the wet
// signal appear abruptly 4 ms later), and a switch-off needs no clearing of the long buffers.
void AutoVibrato::feedDelayLinesMono (const float* buffer, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        double x = static_cast<double> (buffer[i]);
        inputFilter_.highPassMonoSample (&x);
        delayLeft_.feed (x);
    }
}

void AutoVibrato::feedDelayLinesStereo (const float* left, const float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        double l = static_cast<double> (left[i]);
        double r = static_cast<double> (right[i]);
        inputFilter_.highPassStereoSample (&l, &r);
        delayLeft_.feed (l);
        delayRight_.feed (r);
    }
}

// The end of a fade-out: the next switch-on starts with LFOs at phase 0 and cleared detectors and
// output filter. The delay lines and the input filter keep running on the input instead.
void AutoVibrato::clearAllButTheLines()
{
    lfoLeft_.clearState();
    lfoRight_.clearState();
    outputFilter_.clearState();
    rateDetector_.clearState();
    depthDetector_.clearState();
    outputLevel_.clearState();
}

void AutoVibrato::processInPlace (float* first, float* second, int numSamples)
{
    // A mono input with StereoOn runs the two-channel chain on two copies of it; everything else
    // is the base's arrangement.
    if (getNumInputChannels() == 1 && stereoOn_)
    {
        std::copy_n (first, numSamples, second);
        processStereo (first, second, numSamples);
        return;
    }

    ModuleModel::processInPlace (first, second, numSamples);
}

AutoVibrato::BlockSettings AutoVibrato::setupDetectors()
{
    const double fs = static_cast<double> (getSampleRate());
    const int detectorLength = static_cast<int> (std::ceil (fs * detectorLengthSeconds));

    rateDetector_.setup (static_cast<double> (rateSensitivity_), riseCoefficient (rateRise_, fs), detectorLength);
    depthDetector_.setup (static_cast<double> (depthSensitivity_), riseCoefficient (depthRise_, fs), detectorLength);

    // Settings that hold for the whole block.
    return { rateInvertOn_, depthInvertOn_, lfoRateHz_, depthDetector_.isInStepWith (rateDetector_) };
}

// One detector input drives one modulation: both onset gains (the depth detector's taken from
// the rate detector while the two run in step), the rate factor and the depth, and the left
// oscillator's next value.
inline float AutoVibrato::sweepFromOneInput (const double& detectorInput, const BlockSettings& block, const DepthFromGain& depthFromGain)
{
    double rateGain, depthGain;
    rateDetector_.processSample (&rateGain, &detectorInput, 0);
    if (block.detectorsInStep)
        depthGain = rateGain;
    else
        depthDetector_.processSample (&depthGain, &detectorInput, 0);

    const double rateFactor = block.rateInvertOn ? 1.0 - rateGain : rateGain;
    const float depth = depthFromGain (depthGain);

    lfoLeft_.setFrequency (static_cast<float> (rateFactor) * block.lfoRateHz);
    lfoLeft_.recalculate();
    float lfo;
    lfoLeft_.nextSample (&lfo);
    return depth * lfo;
}

void AutoVibrato::processMonoCore (float* buffer, int numSamples)
{
    const BlockSettings block = setupDetectors();
    const DepthFromGain depthFromGain (block.depthInvertOn);
    double unused;

    for (int i = 0; i < numSamples; ++i)
    {
        double x = static_cast<double> (buffer[i]);
        inputFilter_.highPassMonoSample (&x);

        const float modulation = sweepFromOneInput (x, block, depthFromGain);

        delayLeft_.processSample (&x, &unused, modulation);
        outputFilter_.highPassMonoSample (&x);
        outputLevel_.processMonoSample (&x);

        buffer[i] = static_cast<float> (x);
    }

    if (block.detectorsInStep)
        depthDetector_.followInStep (rateDetector_);
}

void AutoVibrato::processStereoCore (float* left, float* right, int numSamples)
{
    const BlockSettings block = setupDetectors();
    const bool linked = linkOn_;
    const DepthFromGain depthFromGain (block.depthInvertOn);
    // The two delay lines receive the same calls and stay in step while both channels run; then
    // the left line computes the shared steps for both (only a mono block sets them apart).
    const bool delaysInStep = delayRight_.isInStepWith (delayLeft_);
    double unused;

    // StereoOn holds for the block: one loop for each arrangement.
    if (! stereoOn_)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double l = static_cast<double> (left[i]);
            double r = static_cast<double> (right[i]);
            inputFilter_.highPassStereoSample (&l, &r);

            // One modulation for both channels, driven by the louder one (the right on a tie).
            const double louder = std::abs (l) > std::abs (r) ? l : r;

            const float modulation = sweepFromOneInput (louder, block, depthFromGain);
            if (delaysInStep)
            {
                delayLeft_.processSampleInStep (delayRight_, &l, &r, modulation);
            }
            else
            {
                delayLeft_.processSample (&l, &unused, modulation);
                delayRight_.processSample (&r, &unused, modulation);
            }

            outputFilter_.highPassStereoSample (&l, &r);
            outputLevel_.processStereoSample (&l, &r);

            left[i] = static_cast<float> (l);
            right[i] = static_cast<float> (r);
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double l = static_cast<double> (left[i]);
            double r = static_cast<double> (right[i]);
            inputFilter_.highPassStereoSample (&l, &r);

            // Per-channel modulation, the right channel's sweep mirrored against the left one.
            double rateGainL, rateGainR, depthGainL, depthGainR;
            rateDetector_.processStereoSample (&rateGainL, &rateGainR, &l, &r, &linked);
            if (block.detectorsInStep)
            {
                depthGainL = rateGainL;
                depthGainR = rateGainR;
            }
            else
            {
                depthDetector_.processStereoSample (&depthGainL, &depthGainR, &l, &r, &linked);
            }

            const double rateFactorL = block.rateInvertOn ? 1.0 - rateGainL : rateGainL;
            const double rateFactorR = block.rateInvertOn ? 1.0 - rateGainR : rateGainR;
            const float depthL = depthFromGain (depthGainL);
            const float depthR = depthFromGain (depthGainR);

            lfoLeft_.setFrequency (static_cast<float> (rateFactorL) * block.lfoRateHz);
            lfoRight_.setFrequency (static_cast<float> (rateFactorR) * block.lfoRateHz);
            lfoLeft_.recalculate();
            lfoRight_.recalculate();
            float lfoL, lfoR;
            lfoLeft_.nextSample (&lfoL);
            lfoRight_.nextSample (&lfoR);
            lfoR = 1.0f - lfoR;

            if (delaysInStep)
            {
                delayLeft_.processSampleInStep (delayRight_, &l, &r, depthL * lfoL, depthR * lfoR);
            }
            else
            {
                delayLeft_.processSample (&l, &unused, depthL * lfoL);
                delayRight_.processSample (&r, &unused, depthR * lfoR);
            }

            outputFilter_.highPassStereoSample (&l, &r);
            outputLevel_.processStereoSample (&l, &r);

            left[i] = static_cast<float> (l);
            right[i] = static_cast<float> (r);
        }
    }

    if (block.detectorsInStep)
        depthDetector_.followInStep (rateDetector_);
    if (delaysInStep)
        delayRight_.followInStep (delayLeft_);
}
