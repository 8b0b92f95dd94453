// Google Benchmark of reading the documents that come from outside: a preset file and a full host
// state, parsed by StateDocumentReader (pugixml, then the juce::XmlElement tree the readers take)
// and, for comparison, by the framework's own parser, which read them before. Message thread
// costs only; nothing here runs on the audio thread.
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "processor/StateDocumentReader.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock documentBytes (bool hostState)
{
    BrenvikWobbletonAudioProcessor processor;
    const auto text = processor.buildStateXml (! hostState).toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

void BM_ReadWithPugixml (benchmark::State& state)
{
    const auto bytes = documentBytes (state.range (0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize (StateDocumentReader::readBytes (bytes.getData(), bytes.getSize()).document);
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
}

void BM_ReadWithFrameworkParser (benchmark::State& state)
{
    const auto bytes = documentBytes (state.range (0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize())));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
}
} // namespace

BENCHMARK (BM_ReadWithPugixml)->ArgName ("hostState")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadWithFrameworkParser)->ArgName ("hostState")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
