// libFuzzer target for the readers of documents that come from outside: host state chunks,
// current-program chunks and preset files. The first byte picks the reader, the rest is the
// document: the raw chunk bytes for the two chunk readers (the framework's binary XML envelope),
// the document's bytes in any encoding for the others. After each document the processor must still be whole: the current
// program within 0..11, every active set 0 or 1, processing not left suspended, finite audio;
// a document the readers refuse must leave the saved state as it was. A broken rule aborts.
//
// Build: a clang build directory with -DWOBBLETON_SANITIZERS=ON -DWOBBLETON_BUILD_FUZZERS=ON.
// Run:   StateFuzzer -max_total_time=300 -dict=fuzz/state.dict new-corpus/ fuzz/corpus/
// Seeds: StateFuzzer -write_seed_corpus=1 fuzz/corpus/ (rewrites the committed seed files)
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "SeedCorpusOption.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
enum Reader
{
    hostStateChunk,       // setStateInformation, raw bytes
    programChunk,         // setCurrentProgramStateInformation, raw bytes
    presetFile,           // applyStateXml (xml, true)
    modifiedTest,         // isPresetModified
    hostStateDocument,    // applyStateXml (xml, false)
    programDocument,      // applyPresetXmlToCurrentProgram
    numReaders
};

// A low rate keeps the effect's delay lines, which every program switch clears, small.
constexpr double sampleRate = 8000.0;
constexpr int blockSize = 32;

void require (bool holds, const char* rule)
{
    if (holds)
        return;

    std::fprintf (stderr, "StateFuzzer: broken rule: %s\n", rule);
    std::fflush (stderr);
    __builtin_trap();
}

bool isThisFormat (const juce::XmlElement* xml)
{
    return xml != nullptr && xml->hasTagName ("tavlenPatch");
}

// A processor that is not in its factory state, so that a change shows in what it saves.
void giveCharacter (BrenvikWobbletonAudioProcessor& processor)
{
    for (int p = 0; p < BrenvikWobbletonAudioProcessor::numPrograms; ++p)
    {
        auto& program = processor.programs_[p];
        program.activeChannel = p % 2;
        program.presetPath[1] = "/presets/program " + juce::String (p) + ".twbnp";
        program.values[0][11] = 0.05f * (float) p;
        program.values[1][5] = 0.5f + 0.01f * (float) p;
    }

    processor.setCurrentProgram (5);
    processor.settingsVisible_ = true;
    processor.guiScale_ = 1.25f;
}

// Everything the saved state is made of, bit for bit: the program table, the current program, the
// editor's settings, and the parameter objects that follow the current set.
struct SavedState
{
    int currentProgram = 0;
    ProgramSlot programs[BrenvikWobbletonAudioProcessor::numPrograms];
    bool settingsVisible = false;
    float guiScale = 0.0f;
    float parameters[BrenvikWobbletonAudioProcessor::numParameters] {};

    explicit SavedState (BrenvikWobbletonAudioProcessor& processor)
        : currentProgram (processor.currentProgram_),
          settingsVisible (processor.settingsVisible_),
          guiScale (processor.guiScale_)
    {
        std::copy (std::begin (processor.programs_), std::end (processor.programs_), std::begin (programs));
        for (int i = 0; i < BrenvikWobbletonAudioProcessor::numParameters; ++i)
            parameters[i] = processor.getParameters()[i]->getValue();
    }

    bool operator== (const SavedState& other) const
    {
        for (int p = 0; p < BrenvikWobbletonAudioProcessor::numPrograms; ++p)
            if (programs[p].activeChannel != other.programs[p].activeChannel
                || programs[p].presetPath[0] != other.programs[p].presetPath[0]
                || programs[p].presetPath[1] != other.programs[p].presetPath[1]
                || std::memcmp (programs[p].values, other.programs[p].values, sizeof (programs[p].values)) != 0)
                return false;

        return currentProgram == other.currentProgram && settingsVisible == other.settingsVisible
            && std::memcmp (&guiScale, &other.guiScale, sizeof (guiScale)) == 0
            && std::memcmp (parameters, other.parameters, sizeof (parameters)) == 0;
    }
};

void checkInvariants (BrenvikWobbletonAudioProcessor& processor)
{
    require (processor.currentProgram_ >= 0 && processor.currentProgram_ < BrenvikWobbletonAudioProcessor::numPrograms,
             "current program within 0..11");
    require (processor.getCurrentProgram() == processor.currentProgram_, "getCurrentProgram answers the current program");

    for (const auto& program : processor.programs_)
        require (program.activeChannel == 0 || program.activeChannel == 1, "every active set is 0 or 1");

    require (! processor.isSuspended(), "processing is not left suspended");
    require (processor.parameterRecords_.size() == BrenvikWobbletonAudioProcessor::numParameters, "parameter records intact");

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        buffer.setSample (0, i, 0.5f * std::sin (0.1f * (float) i));
        buffer.setSample (1, i, 0.5f * std::cos (0.07f * (float) i));
    }

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            require (std::isfinite (buffer.getSample (channel, i)), "the audio stays finite");
}

// The seed corpus: valid documents of a processor with character, one for each reader.
void writeSeedCorpus (const juce::File& folder)
{
    BrenvikWobbletonAudioProcessor processor;
    giveCharacter (processor);
    processor.setCurrentProgram (1);

    // The host state keeps its first two programs only: the seeds stay small, and the fuzzer
    // duplicates elements well enough by itself.
    auto hostStateXml = processor.buildStateXml (false);
    auto* properties = hostStateXml.getChildByName ("Properties");
    while (properties->getNumChildElements() > 2)
        properties->removeChildElement (properties->getChildElement (2), true);

    juce::MemoryBlock hostState, programState;
    juce::AudioProcessor::copyXmlToBinary (hostStateXml, hostState);
    processor.getCurrentProgramStateInformation (programState);

    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    const auto hostStateText = hostStateXml.toString (format);
    const auto programText = processor.buildCurrentProgramXml().toString (format);
    const auto presetText = processor.buildStateXml (true).toString (format);

    auto write = [&folder] (const char* name, Reader reader, const void* data, size_t size)
    {
        const auto selector = (uint8_t) reader;
        juce::MemoryBlock seed;
        seed.append (&selector, 1);
        seed.append (data, size);
        folder.getChildFile (name).replaceWithData (seed.getData(), seed.getSize());
    };

    auto writeText = [&write] (const char* name, Reader reader, const juce::String& text)
    {
        write (name, reader, text.toRawUTF8(), text.getNumBytesAsUTF8());
    };

    folder.createDirectory();
    write ("host-state-chunk", hostStateChunk, hostState.getData(), hostState.getSize());
    write ("program-chunk", programChunk, programState.getData(), programState.getSize());
    writeText ("preset-file", presetFile, presetText);
    writeText ("preset-modified-test", modifiedTest, presetText);
    writeText ("host-state-document", hostStateDocument, hostStateText);
    writeText ("program-document", programDocument, programText);

    // The preset as another tool may save it: UTF-16 with its byte-order mark.
    juce::MemoryOutputStream wide;
    wide.writeText (processor.buildStateXml (true).toString().replace ("UTF-8", "UTF-16"), true, true, nullptr);
    write ("preset-file-utf16", presetFile, wide.getData(), wide.getDataSize());
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    handleWriteSeedCorpusOption (*argc, *argv, writeSeedCorpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto reader = (Reader) (data[0] % numReaders);
    const auto* document = data + 1;
    const auto documentSize = (int) (size - 1);

    BrenvikWobbletonAudioProcessor processor;
    giveCharacter (processor);
    processor.prepareToPlay (sampleRate, blockSize);
    static const SavedState before (processor); // the same for every input

    bool mustBeUnchanged = false;

    switch (reader)
    {
        case hostStateChunk:
        case programChunk:
        {
            if (reader == hostStateChunk)
                processor.setStateInformation (document, documentSize);
            else
                processor.setCurrentProgramStateInformation (document, documentSize);

            // The readers keep the decoded document: nothing, or a root of another format, is refused.
            mustBeUnchanged = ! isThisFormat (processor.lastStateXml_.get());
            break;
        }

        case presetFile:
        case modifiedTest:
        case hostStateDocument:
        case programDocument:
        case numReaders:
        default:
        {
            const auto xml = BrenvikWobbletonAudioProcessor::parseDocumentText (document, documentSize);

            if (reader == presetFile)
            {
                const auto answer = processor.applyStateXml (xml.get(), true);
                require (answer == 0 || answer == 1 || answer == 2 || answer == 4, "the preset reader answers 0, 1, 2 or 4");
                mustBeUnchanged = answer == 0 || answer == 2;
            }
            else if (reader == modifiedTest)
            {
                processor.isPresetModified (xml.get());
                mustBeUnchanged = true;
            }
            else if (reader == hostStateDocument)
            {
                const auto answer = processor.applyStateXml (xml.get(), false);
                require (answer == (xml == nullptr ? 0 : 5), "the host-state reader answers 5, or 0 for no document");
                mustBeUnchanged = ! isThisFormat (xml.get());
            }
            else
            {
                const auto applied = processor.applyPresetXmlToCurrentProgram (xml.get());
                require (applied == isThisFormat (xml.get()), "the program reader takes exactly this format");
                mustBeUnchanged = ! applied;
            }
            break;
        }
    }

    checkInvariants (processor);

    if (mustBeUnchanged)
        require (SavedState (processor) == before, "a refused document changes nothing");

    return 0;
}
