#pragma once

#include <cmath>

#include "DspBase.h"

// Delay line for a double-precision signal whose delay is a centre delay plus modulation x depth,
// both in milliseconds, read between samples with linear interpolation; moving the delay while
// reading is what bends the pitch. Centre delay and depth glide linearly to new targets (16 x and
// 1 x the sample-rate class length). The line owns two ring buffers: the first serves
// processSample, the second only the two-channel processStereoSample. Owned by value by
// AutoVibrato; buffers are allocated only when the rate or the maximum delay changes.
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

    void processStereoSample (double* ioLeft, double* ioRight, double* outLeft, double* outRight,
                              float modulationLeft, float modulationRight) noexcept;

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

    // Writes before reading, so a total delay of 0 returns the input itself.
    double writeAndRead (double* buffer, double input, float modulation) const noexcept
    {
        buffer[writeIndex_] = input;

        const float size = static_cast<float> (bufferSize_);
        float pos = static_cast<float> (writeIndex_)
                    - (modulation * depthMs_ + delayMs_) * 0.001f * sampleRate_;
        if (pos < 0.0f)
            pos += size;
        pos = std::fmod (pos, size);

        const int i = static_cast<int> (std::floor (pos));
        const int j = (i + 1 == bufferSize_) ? 0 : i + 1;
        const double f = static_cast<double> (pos - static_cast<float> (i));
        return (1.0 - f) * buffer[i] + f * buffer[j];
    }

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
