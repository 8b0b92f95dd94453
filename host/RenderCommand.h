#pragma once

#include "host/CommandLine.h"

#include <ostream>

// What the host program does for a render or demo command line. Every path is checked before
// anything is read or written; the input streams through the effect into temporary files beside
// the outputs, which are renamed into place only once every output is complete. On failure
// nothing is left behind and no existing file is changed.
struct RenderCommand
{
    // Returns false with error filled (one line). What was written is reported on report, the
    // progress of the render on progress (stderr) when showProgress is set, and warnings on
    // progress always.
    static bool run (const CommandLine& commandLine, std::ostream& report, std::ostream& progress, bool showProgress,
                     juce::String& error);
};
