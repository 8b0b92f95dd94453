// libFuzzer target for the audio road: each input is a script of host events (preparations at any
// rate, layout and block size, blocks of notes with junk samples, automation, the on/off switch,
// tempos, suspension, program changes), played into a fresh processor by the hostile host of
// tests/helpers/HostileSession.h. A non-finite output sample, sound while suspended, or an output
// above 16 a second after the last absurd input level aborts; so does any sanitizer report.
//
// Build: a clang build directory with -DWOBBLETON_SANITIZERS=ON -DWOBBLETON_BUILD_FUZZERS=ON.
// Run:   HostEventFuzzer -max_total_time=300 new-corpus/ fuzz/host-events-corpus/
// Seeds: HostEventFuzzer -write_seed_corpus=1 fuzz/host-events-corpus/ (rewrites the seed files)
#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "SeedCorpusOption.h"

#include "helpers/HostileSession.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using wobbleton::test::HostileSession;
using wobbleton::test::ScriptReader;

namespace
{
// A script, written with the player's event codes (HostileSession::step).
class Script
{
public:
    Script& prepare (std::uint8_t rateChoice, std::uint8_t layout, std::uint16_t blockSize)
    {
        return put (0).put (rateChoice).put (layout).word (blockSize - 1);
    }

    Script& block (std::uint16_t length, bool pluck = false)
    {
        put (2).word (length - 1).put (pluck ? 1 : 0);
        return pluck ? word (0) : *this;
    }

    // A block of prepared size + 1 + extra samples (extra below 2048).
    Script& longerBlock (std::uint16_t extra)
    {
        return put (2).word ((std::uint16_t) (0xf800 | extra)).put (0);
    }

    // A block with one junk sample at the given position: non-finite kinds 0..7, or with
    // `absurd` the absurd levels (1e30, -1e30, the largest float, ...).
    Script& junkBlock (std::uint16_t length, std::uint8_t kind, std::uint16_t position, bool absurd = false)
    {
        return put (2).word (length - 1).put (absurd ? 0xfe : 0x0e).put (0).put (kind).word (position);
    }

    // kind: 0 -> 0, 1 -> 1, 2 -> 0.5, 3 -> just under 0.5, 4 -> 1e-7, 5 -> just under 1.
    Script& parameter (std::uint8_t index, std::uint8_t kind) { return put (20).put (index).put (kind); }
    Script& tempo (std::uint8_t choice) { return put (25).put (choice); }
    Script& toggle() { return put (27); }
    Script& suspendOrResume() { return put (30); }
    Script& program (std::uint8_t index) { return put (31).put (index); }

    Script& blocks (int count, std::uint16_t length)
    {
        for (int i = 0; i < count; ++i)
            block (length, i == 0);
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    Script& put (std::uint8_t byte)
    {
        bytes_.push_back (byte);
        return *this;
    }

    Script& word (std::uint16_t value) { return put ((std::uint8_t) (value & 0xff)).put ((std::uint8_t) (value >> 8)); }

    std::vector<std::uint8_t> bytes_;
};

// Rate choices (HostileSession::prepare): 0 8000, 2 16000, 5 44100, 6 48000, 10 192000.
// Layout choices: 0 mono, 1 mono -> stereo, 2 stereo.
// Tempo choices: 0 inf, 1 -inf, 2 NaN, 3 0, 4 -120, 5 1e6, 6 1e300, 7 999, 255 no play head.
enum : std::uint8_t { onBypass = 0, rateSensitivity = 2, rateRise = 3, rateInvertOn = 4, rateFreq = 5,
                      rateFreqSync = 6, depthAmount = 10, level = 11, stereo = 12, syncOn = 13 };

void writeSeedCorpus (const juce::File& folder)
{
    folder.createDirectory();
    auto write = [&folder] (const char* name, const Script& script) {
        const auto& bytes = script.bytes();
        folder.getChildFile (name).replaceWithData (bytes.data(), bytes.size());
    };

    write ("inverted-rate-settles-then-restarts",
           Script().prepare (5, 2, 512).parameter (rateInvertOn, 1).parameter (rateSensitivity, 2).parameter (rateRise, 0)
                   .blocks (30, 512).parameter (rateSensitivity, 0).blocks (4, 512).toggle().blocks (4, 512).toggle().blocks (40, 512));

    write ("absurd-tempos-synced",
           Script().prepare (0, 1, 256).parameter (syncOn, 1).parameter (rateFreqSync, 1).tempo (0).blocks (20, 256)
                   .tempo (5).blocks (20, 256).tempo (2).blocks (5, 256).tempo (6).blocks (5, 256).tempo (3).blocks (5, 256)
                   .tempo (4).blocks (5, 256).tempo (1).blocks (5, 256).tempo (255).blocks (5, 256).tempo (7).blocks (20, 256));

    write ("junk-input",
           Script().prepare (6, 2, 480).blocks (10, 480).junkBlock (480, 0, 17).blocks (10, 480).junkBlock (480, 2, 479)
                   .junkBlock (480, 3, 0).blocks (10, 480).junkBlock (480, 0, 200, true).blocks (120, 480)
                   .junkBlock (480, 2, 100, true).blocks (120, 480));

    write ("rates-layouts-block-sizes",
           Script().prepare (10, 2, 4096).blocks (4, 4096).block (1).block (4095).longerBlock (100).prepare (0, 0, 1).blocks (50, 1)
                   .prepare (2, 1, 37).blocks (40, 37).longerBlock (2000).blocks (10, 37).longerBlock (0).prepare (5, 2, 1024).blocks (20, 1024));

    write ("suspension-and-programs",
           Script().prepare (5, 2, 256).blocks (5, 256).suspendOrResume().blocks (3, 256).suspendOrResume().program (3)
                   .blocks (5, 256).program (11).toggle().blocks (2, 256).toggle().blocks (5, 256));

    Script automation;
    automation.prepare (6, 2, 128);
    for (std::uint8_t index = 0; index < 14; ++index)
        for (std::uint8_t kind = 0; kind < 6; ++kind)
            automation.parameter (index, kind).block (128, kind == 0);
    write ("every-parameter-every-kind-of-value", automation);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    handleWriteSeedCorpusOption (*argc, *argv, writeSeedCorpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    BrenvikWobbletonAudioProcessor processor;
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : processor.getParameters())
        parameters.push_back (parameter);

    // A bound on the samples per input keeps each run short enough to search.
    HostileSession::Options options;
    options.maxSamples = 150'000;
    HostileSession session (processor, parameters, options);

    ScriptReader script (data, size);
    if (! session.play (script))
    {
        std::fprintf (stderr, "HostEventFuzzer: broken rule: %s\n", session.failure().c_str());
        std::fflush (stderr);
        __builtin_trap();
    }

    return 0;
}
