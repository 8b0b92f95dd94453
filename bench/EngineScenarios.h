#pragma once

// The engine settings and input that the benchmarks measure, shared by the Google Benchmark
// (time) and the instruction-count program run under callgrind: AutoVibrato on 1024-sample blocks
// at 48 kHz, fed a 330 Hz tone with a plucked onset every 250 ms.
#include "dsp/AutoVibrato.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine_bench
{
constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 1024;
constexpr int loopLength = blockSize * 64;   // the input repeats after 64 blocks

using Settings = std::vector<float>;

// The processor's defaults, in parameter order: both onset detectors off, StereoOn off.
inline Settings defaultSettings()
{
    return { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.76973f, 3.0f / 18.0f, 0.0f, 0.0f, 0.0f, 0.36598f, 0.75291f, 0.0f, 0.0f };
}

// StereoOn, LinkOn off, both detectors at sensitivity 0.5 with 400 ms rises.
inline Settings busySettings()
{
    auto settings = defaultSettings();
    settings[AutoVibrato::linkOn] = 0.0f;
    settings[AutoVibrato::rateSensitivity] = 0.5f;
    settings[AutoVibrato::rateRise] = 0.5f;
    settings[AutoVibrato::depthSensitivity] = 0.5f;
    settings[AutoVibrato::depthRise] = 0.5f;
    settings[AutoVibrato::stereoOn] = 1.0f;
    return settings;
}

// The host's order: rate, block size, reset, tempo, every parameter, initialise.
inline void prepare (AutoVibrato& effect, const Settings& settings, float rate = sampleRate, int preparedBlockSize = blockSize)
{
    effect.setSampleRate (rate);
    effect.prepare (preparedBlockSize, true);
    effect.reset();
    effect.setBpm (120.0f);
    for (int i = 0; i < (int) settings.size(); ++i)
        effect.setParameter (i, settings[(size_t) i]);
    effect.initialise();
}

// A plucked onset every 250 ms over a quiet floor; the detectors at sensitivity 0.5 fire on each.
inline std::vector<float> signalWithOnsets (float phaseOffset)
{
    std::vector<float> signal ((size_t) loopLength);
    for (int i = 0; i < loopLength; ++i)
    {
        const auto t = (float) i / sampleRate;
        const auto sinceOnset = std::fmod (t, 0.25f);
        signal[(size_t) i] = std::sin (2.0f * 3.14159265f * 330.0f * t + phaseOffset)
                             * (0.005f + 0.6f * std::exp (-sinceOnset * 20.0f));
    }
    return signal;
}

// Runs consecutive blocks of the looped input through processStereo (or processMono).
class Runner
{
public:
    Runner (const Settings& settings, bool stereo)
        : stereo_ (stereo), sourceLeft_ (signalWithOnsets (0.0f)), sourceRight_ (signalWithOnsets (1.0f)),
          left_ ((size_t) blockSize), right_ ((size_t) blockSize)
    {
        prepare (effect_, settings);
    }

    int channels() const { return stereo_ ? 2 : 1; }

    void processBlock()
    {
        std::memcpy (left_.data(), sourceLeft_.data() + position_, sizeof (float) * blockSize);
        if (stereo_)
        {
            std::memcpy (right_.data(), sourceRight_.data() + position_, sizeof (float) * blockSize);
            effect_.processStereo (left_.data(), right_.data(), blockSize);
        }
        else
        {
            effect_.processMono (left_.data(), blockSize);
        }
        position_ = (position_ + blockSize) % loopLength;
    }

    const float* output() const { return left_.data(); }

private:
    AutoVibrato effect_;
    bool stereo_;
    std::vector<float> sourceLeft_, sourceRight_, left_, right_;
    int position_ = 0;
};
} // namespace engine_bench
