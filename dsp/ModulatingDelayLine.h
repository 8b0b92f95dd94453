#pragma once

#include <cmath>

#include "DspBase.h"

// Delay line for a double-precision signal whose delay is a centre delay plus modulation x depth,
// both in milliseconds, read between samples with linear interpolation; moving the delay while
// reading is what bends the pitch. Centre delay and depth glide linearly to new targets (16 x and
// 1 x the sample-rate class length). The line owns two ring buffers: the first serves
// processSample, the second only the two-channel processStereoSample, which the effect does not
// use (it runs each channel through a line of its own). Owned by value by AutoVibrato; buffers are
// allocated and emptied only when the rate or the maximum delay changes, or on a reset, never
// while processing.
class ModulatingDelayLine final : public DspBase
{
public:
    ModulatingDelayLine();
    ~ModulatingDelayLine() override;

    ModulatingDelayLine (const ModulatingDelayLine&) = delete;
    ModulatingDelayLine& operator= (const ModulatingDelayLine&) = delete;

    // Sizes the glides and reallocates both buffers, emptied, for the new rate.
    void setSampleRate (float sampleRateHz) override;
    void clearState() override;
    void initState() override;
    // Moves the write position to 0 and restarts both glides; the buffers keep their contents.
    void recalculate() override;

    // Targets only; a glide starts at recalculate, restart*Ramp or snapToTargets.
    void setDelayMs (float delayMs);
    void setDepthMs (float depthMs);
    void restartDepthRamp();
    void restartDelayRamp();
    // Centre delay and depth at their targets at once, buffers emptied, write position 0.
    void snapToTargets();

    // One sample through the first buffer: *io is replaced by the delayed signal, which is also
    // written to *out. modulation scales the depth (0..1 in normal use).
    void processSample (double* io, double* out, float modulation) noexcept
    {
        stepGlides();
        const double y = writeAndRead (bufferLeft_, *io, modulation);
        *io = y;
        *out = y;
        advanceWriteIndex();
    }

    // Writes one sample without reading it back: keeps the line filled with the recent signal
    // while its owner is switched off, so that switching on again starts from it. The glides
    // stay where they are.
    void feed (double input) noexcept
    {
        bufferLeft_[writeIndex_] = input;
        advanceWriteIndex();
    }

    void processStereoSample (double* ioLeft, double* ioRight, double* outLeft, double* outRight,
                              float modulationLeft, float modulationRight) noexcept;

    // Two lines in step: the same rate, buffer size, write position, centre delay, depth and
    // glides, bit for bit, as AutoVibrato's two lines stay while both channels run. Lines in step
    // take the same glide steps and, for the same modulation, read at the same position, so the
    // *InStep operations below compute these once, on this line (the leader), for both.
    bool isInStepWith (const ModulatingDelayLine& other) const noexcept;

    // One sample through this line (*io) and one through follower (*followerIo), which must be in
    // step with it, as processSample on each would do. The follower's glides and write position
    // stay behind until followInStep.
    void processSampleInStep (ModulatingDelayLine& follower, double* io, double* followerIo,
                              float modulation) noexcept
    {
        stepGlides();
        bufferLeft_[writeIndex_] = *io;
        follower.bufferLeft_[writeIndex_] = *followerIo;
        const ReadPoint at = readPoint (modulation);
        *io = interpolate (bufferLeft_, at);
        *followerIo = interpolate (follower.bufferLeft_, at);
        advanceWriteIndex();
    }

    // The same with a modulation of its own for the follower.
    void processSampleInStep (ModulatingDelayLine& follower, double* io, double* followerIo,
                              float modulation, float followerModulation) noexcept
    {
        stepGlides();
        bufferLeft_[writeIndex_] = *io;
        follower.bufferLeft_[writeIndex_] = *followerIo;
        *io = interpolate (bufferLeft_, readPoint (modulation));
        *followerIo = interpolate (follower.bufferLeft_, readPoint (followerModulation));
        advanceWriteIndex();
    }

    // Takes over the glides and the write position of the leader it was processed with. A target
    // or glide restart set on the follower meanwhile gives way to the leader's, which its owner
    // gives the same calls.
    void followInStep (const ModulatingDelayLine& leader) noexcept;

    float getDelayMs() const;
    float getDepthMs() const;
    void setMaxDelayMs (float maxDelayMs);
    // Places the write position on the beat grid of the given tempo and empties the buffers.
    void resetToBeatPosition (int samplePosition, int bpm);

private:
    void allocateBuffers();

    void stepGlides() noexcept
    {
        if (delayRampCount_ < delayRampLength_)
        {
            ++delayRampCount_;
            delayMs_ += delayStep_;
            if (delayRampCount_ == delayRampLength_)
                delayMs_ = targetDelayMs_;
        }

        if (depthRampCount_ < depthRampLength_)
        {
            ++depthRampCount_;
            depthMs_ += depthStep_;
            if (depthRampCount_ == depthRampLength_)
                depthMs_ = targetDepthMs_;
        }
    }

    // Where the delayed signal is read: between entries i and j (the next one, wrapping), at the
    // fraction f from i.
    struct ReadPoint
    {
        int i;
        int j;
        double f;
    };

    // The read position pos = writeIndex_ - (modulation x depth + centre delay) in samples,
    // computed in single precision, wrapped into the buffer as std::fmod (pos + size if negative,
    // size) would, and split into its floor and fraction.
    ReadPoint readPoint (float modulation) const noexcept
    {
        const float size = static_cast<float> (bufferSize_);
        float pos = static_cast<float> (writeIndex_)
                    - (modulation * depthMs_ + delayMs_) * 0.001f * sampleRate_;
        int i;

        if (pos >= 0.0f && pos < size)
        {
            // Already inside the buffer, as almost always: fmod would return pos itself, and
            // truncation equals floor for a value that is not negative.
            i = static_cast<int> (pos);
        }
        else
        {
            pos = wrapIntoBuffer (pos, size);
            i = static_cast<int> (pos);
        }

        const int j = (i + 1 == bufferSize_) ? 0 : i + 1;
        return { i, j, static_cast<double> (pos - static_cast<float> (i)) };
    }

    static double interpolate (const double* buffer, ReadPoint at) noexcept
    {
        return (1.0 - at.f) * buffer[at.i] + at.f * buffer[at.j];
    }

    // Writes before reading, so a total delay of 0 returns the input itself.
    double writeAndRead (double* buffer, double input, float modulation) const noexcept
    {
        buffer[writeIndex_] = input;
        return interpolate (buffer, readPoint (modulation));
    }

    // A position outside [0, size) moved into it, as std::fmod (pos + size if negative, size)
    // would. Out of line: the positions that occur lie inside the buffer.
    static float wrapIntoBuffer (float pos, float size) noexcept;

    void advanceWriteIndex() noexcept
    {
        if (++writeIndex_ == bufferSize_)
            writeIndex_ = 0;
    }

    float maxDelayMs_ = 2000.0f;
    float bufferMs_ = 2110.0f;      // maxDelayMs_ + maxDepthMs_ + 10 ms spare
    float maxDepthMs_ = 100.0f;
    float targetDelayMs_ = 0.0f;
    float delayMs_ = 0.0f;
    float delayStep_ = 0.0f;
    int delayRampCount_ = 0;
    int delayRampLength_ = 0;       // 16 x the sample-rate class length, 0 until setSampleRate
    float targetDepthMs_ = 0.0f;
    float depthMs_ = 0.0f;
    float depthStep_ = 0.0f;
    int depthRampCount_ = 0;
    int depthRampLength_ = 0;       // the sample-rate class length, 0 until setSampleRate
    double* bufferLeft_ = nullptr;
    double* bufferRight_ = nullptr;
    int bufferSize_ = 0;
    int writeIndex_ = 0;            // next write position, 0 <= writeIndex_ < bufferSize_
};
