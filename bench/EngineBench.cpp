// Google Benchmark of AutoVibrato on 1024-sample blocks at 48 kHz.
#include "dsp/AutoVibrato.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 1024;

// The processor's defaults, in parameter order.
std::vector<float> defaultSettings()
{
    return { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.76973f, 3.0f / 18.0f, 0.0f, 0.0f, 0.0f, 0.36598f, 0.75291f, 0.0f, 0.0f };
}

std::vector<float> busySettings()
{
    auto settings = defaultSettings();
    settings[1] = 0.0f;  // LinkOn off
    settings[2] = 0.5f;  // RateSensitivity
    settings[3] = 0.5f;  // RateRise
    settings[7] = 0.5f;  // DepthSensitivity
    settings[8] = 0.5f;  // DepthRise
    settings[12] = 1.0f; // StereoOn
    return settings;
}

void prepare (AutoVibrato& effect, const std::vector<float>& settings)
{
    effect.setSampleRate (sampleRate);
    effect.prepare (blockSize, true);
    effect.reset();
    effect.setBpm (120.0f);
    for (int i = 0; i < (int) settings.size(); ++i)
        effect.setParameter (i, settings[(size_t) i]);
    effect.initialise();
}

// A signal with onsets: plucked-like bursts every 250 ms over a quiet sine.
std::vector<float> signalWithOnsets (int length, float phaseOffset)
{
    std::vector<float> signal ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const auto t = (float) i / sampleRate;
        const auto sinceOnset = std::fmod (t, 0.25f);
        signal[(size_t) i] = std::sin (2.0f * 3.14159265f * 330.0f * t + phaseOffset) * (0.05f + 0.6f * std::exp (-sinceOnset * 12.0f));
    }
    return signal;
}

void runStereo (benchmark::State& state, const std::vector<float>& settings)
{
    AutoVibrato effect;
    prepare (effect, settings);
    const int loopLength = blockSize * 64;
    const auto sourceLeft = signalWithOnsets (loopLength, 0.0f);
    const auto sourceRight = signalWithOnsets (loopLength, 1.0f);
    std::vector<float> left (blockSize), right (blockSize);
    int position = 0;

    for (auto _ : state)
    {
        std::copy_n (sourceLeft.begin() + position, blockSize, left.begin());
        std::copy_n (sourceRight.begin() + position, blockSize, right.begin());
        effect.processStereo (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        position = (position + blockSize) % loopLength;
    }
    state.SetItemsProcessed (state.iterations() * blockSize * 2);
    state.counters["ns_per_sample_per_channel"] = benchmark::Counter ((double) state.iterations() * blockSize * 2,
                                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void runMono (benchmark::State& state, const std::vector<float>& settings)
{
    AutoVibrato effect;
    prepare (effect, settings);
    const int loopLength = blockSize * 64;
    const auto source = signalWithOnsets (loopLength, 0.0f);
    std::vector<float> buffer (blockSize);
    int position = 0;

    for (auto _ : state)
    {
        std::copy_n (source.begin() + position, blockSize, buffer.begin());
        effect.processMono (buffer.data(), blockSize);
        benchmark::DoNotOptimize (buffer.data());
        position = (position + blockSize) % loopLength;
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample_per_channel"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StereoDefault (benchmark::State& state) { runStereo (state, defaultSettings()); }
void BM_StereoStereoOnDetectors (benchmark::State& state) { runStereo (state, busySettings()); }
void BM_MonoDefault (benchmark::State& state) { runMono (state, defaultSettings()); }
void BM_MonoDetectors (benchmark::State& state) { runMono (state, busySettings()); }
} // namespace

BENCHMARK (BM_StereoDefault);
BENCHMARK (BM_StereoStereoOnDetectors);
BENCHMARK (BM_MonoDefault);
BENCHMARK (BM_MonoDetectors);

BENCHMARK_MAIN();
