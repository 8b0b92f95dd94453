// Google Benchmark of the plug-in window on a real processor: opening it (construction, first
// layout and refresh, and closing again), drawing it once, and one tick of its 24 Hz timer with no
// change flag set and with all three set (full control refresh, preset name, modified marker).
//
// The window reads and writes its settings file and lists the preset folder under the home
// folder, so the program runs itself again with HOME set to a folder of its own next to the
// executable (bench-home, with one Init preset in use): the real home folder is never touched.
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "common/TavlenProduct.h"
#include "ui/BrenvikWobbletonAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;
using Editor = BrenvikWobbletonAudioProcessorEditor;

constexpr const char* homeMarker = "WOBBLETON_BENCH_HOME";

// A processor whose active set is the Init preset of the bench's preset folder, so that the
// modified-marker branch of the timer reads a preset file as it does for a user.
std::unique_ptr<Processor> makeProcessor (int windowWidth)
{
    auto processor = std::make_unique<Processor>();
    processor->guiScale_ = static_cast<float> (windowWidth) / 530.0f;

    const auto init = Tavlen::Product::initPresetFile (processor->presetExtension_, false);
    init.getParentDirectory().createDirectory();
    processor->buildStateXml (true).writeTo (init);

    processor->setActivePresetPath (init.getFileName());
    return processor;
}

void BM_OpenAndCloseWindow (benchmark::State& state)
{
    auto processor = makeProcessor (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        auto editor = std::make_unique<Editor> (*processor);
        benchmark::DoNotOptimize (editor.get());
    }
}

void BM_DrawWindowOnce (benchmark::State& state)
{
    auto processor = makeProcessor (static_cast<int> (state.range (0)));
    Editor editor (*processor);
    for (auto _ : state)
    {
        auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void BM_OpenAndDrawWindow (benchmark::State& state)
{
    auto processor = makeProcessor (static_cast<int> (state.range (0)));
    for (auto _ : state)
    {
        Editor editor (*processor);
        auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}

void BM_TimerTick (benchmark::State& state)
{
    const bool allFlags = state.range (0) != 0;
    auto processor = makeProcessor (530);
    Editor editor (*processor);
    editor.stopTimer();

    for (auto _ : state)
    {
        if (allFlags)
            processor->parametersChanged_ = processor->programChanged_ = processor->presetStateChanged_ = true;
        editor.timerCallback();
    }
}
} // namespace

BENCHMARK (BM_OpenAndCloseWindow)->Arg (530)->Arg (1060)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DrawWindowOnce)->Arg (530)->Arg (1060)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenAndDrawWindow)->Arg (530)->Arg (1060)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TimerTick)->ArgName ("allFlags")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The library's folder constants are taken when it loads, before main: run again with HOME set.
    if (std::getenv (homeMarker) == nullptr)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                              .getSiblingFile ("bench-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv (homeMarker, "1", 1);
        execv ("/proc/self/exe", argv);
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
