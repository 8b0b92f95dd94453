#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <cstring>

// The fuzzers' own option "-write_seed_corpus=1 FOLDER": instead of fuzzing, write the seeds the
// fuzzer makes from the plug-in's own writers into FOLDER and exit. Called from
// LLVMFuzzerInitialize, before libFuzzer reads its options.
template <typename WriteSeeds>
void handleWriteSeedCorpusOption (int argc, char** argv, WriteSeeds writeSeeds)
{
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp (argv[i], "-write_seed_corpus=1") == 0)
        {
            writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]));
            std::exit (0);
        }
    }
}
