#include "ModulatingDelayLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "RampLength.h"

ModulatingDelayLine::ModulatingDelayLine()
{
    ModulatingDelayLine::clearState();
    ModulatingDelayLine::initState();
}

ModulatingDelayLine::~ModulatingDelayLine()
{
    delete[] bufferLeft_;
    delete[] bufferRight_;
}

void ModulatingDelayLine::setSampleRate (float sampleRateHz)
{
    sampleRate_ = sampleRateHz;
    const int rampLength = rampLengthForSampleRate (sampleRateHz);
    delayRampLength_ = 16 * rampLength;
    depthRampLength_ = rampLength;
    allocateBuffers();
}

void ModulatingDelayLine::allocateBuffers()
{
    bufferSize_ = static_cast<int> (static_cast<double> (bufferMs_) * 0.001 * static_cast<double> (sampleRate_));

    delete[] bufferLeft_;
    bufferLeft_ = new double[static_cast<size_t> (bufferSize_)]();
    delete[] bufferRight_;
    bufferRight_ = new double[static_cast<size_t> (bufferSize_)]();

    // A write position left over from a longer buffer would write past the new one.
    if (writeIndex_ >= bufferSize_)
        writeIndex_ = 0;
}

void ModulatingDelayLine::clearState()
{
    writeIndex_ = 0;

    if (bufferLeft_ != nullptr)
        std::fill_n (bufferLeft_, bufferSize_, 0.0);
    if (bufferRight_ != nullptr)
        std::fill_n (bufferRight_, bufferSize_, 0.0);
}

void ModulatingDelayLine::initState()
{
    writeIndex_ = 0;
}

void ModulatingDelayLine::recalculate()
{
    writeIndex_ = 0;
    restartDelayRamp();
    restartDepthRamp();
}

float ModulatingDelayLine::wrapIntoBuffer (float pos, float size) noexcept
{
    if (pos < 0.0f)
        pos += size;

    // std::fmod (pos, size) without its cost for the positions that occur. For size <= pos <
    // 2 size (pos may round up to size after adding it to a tiny negative position) fmod returns
    // pos - size, which the subtraction gives exactly (the operands are within a factor of two of
    // each other).
    if (pos >= size && pos < size + size)
        pos -= size;
    else if (! (pos >= 0.0f && pos < size))
        pos = std::fmod (pos, size);

    // A position more than a buffer before the write position leaves fmod's result negative,
    // and one that is not a number stays so: neither may index the buffer.
    if (pos < 0.0f)
        pos += size;
    return pos >= 0.0f && pos < size ? pos : 0.0f;
}

// A target that is not a number counts as 0: it would make every read position undefined.
void ModulatingDelayLine::setDelayMs (float delayMs)
{
    targetDelayMs_ = delayMs > maxDelayMs_ ? maxDelayMs_ : (delayMs == delayMs ? delayMs : 0.0f);
}

void ModulatingDelayLine::setDepthMs (float depthMs)
{
    targetDepthMs_ = depthMs > maxDepthMs_ ? maxDepthMs_ : (depthMs == depthMs ? depthMs : 0.0f);
}

void ModulatingDelayLine::restartDepthRamp()
{
    depthRampCount_ = 0;
    depthStep_ = (targetDepthMs_ - depthMs_) / static_cast<float> (depthRampLength_);
}

void ModulatingDelayLine::restartDelayRamp()
{
    delayRampCount_ = 0;
    delayStep_ = (targetDelayMs_ - delayMs_) / static_cast<float> (delayRampLength_);
}

void ModulatingDelayLine::snapToTargets()
{
    delayMs_ = targetDelayMs_;
    depthMs_ = targetDepthMs_;
    delayRampCount_ = delayRampLength_;
    depthRampCount_ = depthRampLength_;
    delayStep_ = 0.0f;
    depthStep_ = 0.0f;
    clearState();
}

void ModulatingDelayLine::processStereoSample (double* ioLeft, double* ioRight, double* outLeft, double* outRight,
                                               float modulationLeft, float modulationRight) noexcept
{
    stepGlides();

    const double left = writeAndRead (bufferLeft_, *ioLeft, modulationLeft);
    *ioLeft = left;
    *outLeft = left;

    const double right = writeAndRead (bufferRight_, *ioRight, modulationRight);
    *ioRight = right;
    *outRight = right;

    advanceWriteIndex();
}

bool ModulatingDelayLine::isInStepWith (const ModulatingDelayLine& other) const noexcept
{
    // Bitwise, so that 0 and -0 do not count as the same.
    auto same = [] (const auto& a, const auto& b) { return std::memcmp (&a, &b, sizeof a) == 0; };

    return bufferLeft_ != nullptr && other.bufferLeft_ != nullptr
        && same (sampleRate_, other.sampleRate_) && bufferSize_ == other.bufferSize_
        && writeIndex_ == other.writeIndex_
        && same (targetDelayMs_, other.targetDelayMs_) && same (delayMs_, other.delayMs_)
        && same (delayStep_, other.delayStep_) && delayRampCount_ == other.delayRampCount_
        && delayRampLength_ == other.delayRampLength_
        && same (targetDepthMs_, other.targetDepthMs_) && same (depthMs_, other.depthMs_)
        && same (depthStep_, other.depthStep_) && depthRampCount_ == other.depthRampCount_
        && depthRampLength_ == other.depthRampLength_;
}

void ModulatingDelayLine::followInStep (const ModulatingDelayLine& leader) noexcept
{
    targetDelayMs_ = leader.targetDelayMs_;
    delayMs_ = leader.delayMs_;
    delayStep_ = leader.delayStep_;
    delayRampCount_ = leader.delayRampCount_;
    targetDepthMs_ = leader.targetDepthMs_;
    depthMs_ = leader.depthMs_;
    depthStep_ = leader.depthStep_;
    depthRampCount_ = leader.depthRampCount_;
    writeIndex_ = leader.writeIndex_;
}

float ModulatingDelayLine::getDelayMs() const { return targetDelayMs_; }
float ModulatingDelayLine::getDepthMs() const { return targetDepthMs_; }

void ModulatingDelayLine::setMaxDelayMs (float maxDelayMs)
{
    maxDelayMs_ = maxDelayMs;
    bufferMs_ = maxDelayMs + maxDepthMs_ + 10.0f;
    allocateBuffers();
}

void ModulatingDelayLine::resetToBeatPosition (int samplePosition, int bpm)
{
    if (bpm < 1)
    {
        clearState();
        return;
    }

    const float samplesPerBeat = sampleRate_ / (static_cast<float> (bpm) / 60.0f);
    const int position = static_cast<int> (std::fmod (static_cast<float> (samplePosition), samplesPerBeat) + 0.5f);

    // A position outside the buffer (beyond its end, or before the start of a pre-roll) restarts at 0.
    writeIndex_ = (position >= 0 && position < bufferSize_) ? position : 0;

    if (bufferLeft_ != nullptr)
        std::fill_n (bufferLeft_, bufferSize_, 0.0);
    if (bufferRight_ != nullptr)
        std::fill_n (bufferRight_, bufferSize_, 0.0);
}
