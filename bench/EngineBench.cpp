// Google Benchmark of AutoVibrato on 1024-sample blocks at 48 kHz (settings and input in
// EngineScenarios.h). Besides the time per block it reports time_per_sample_per_channel: the CPU
// time of one block divided by its samples and channels (printed in ns).
#include "EngineScenarios.h"

#include <benchmark/benchmark.h>

namespace
{
void run (benchmark::State& state, const engine_bench::Settings& settings, bool stereo)
{
    engine_bench::Runner runner (settings, stereo);

    for (auto _ : state)
    {
        runner.processBlock();
        benchmark::DoNotOptimize (runner.output());
        benchmark::ClobberMemory();
    }

    const double samplesPerChannel = (double) state.iterations() * engine_bench::blockSize * runner.channels();
    state.SetItemsProcessed ((int64_t) samplesPerChannel);
    // A rate counter divides by the CPU time; inverted it is the CPU time per item, in seconds.
    state.counters["time_per_sample_per_channel"] =
        benchmark::Counter (samplesPerChannel, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StereoDefault (benchmark::State& state)           { run (state, engine_bench::defaultSettings(), true); }
void BM_StereoStereoOnDetectors (benchmark::State& state) { run (state, engine_bench::busySettings(), true); }
void BM_MonoDefault (benchmark::State& state)             { run (state, engine_bench::defaultSettings(), false); }
void BM_MonoDetectors (benchmark::State& state)           { run (state, engine_bench::busySettings(), false); }
} // namespace

BENCHMARK (BM_StereoDefault);
BENCHMARK (BM_StereoStereoOnDetectors);
BENCHMARK (BM_MonoDefault);
BENCHMARK (BM_MonoDetectors);

BENCHMARK_MAIN();
