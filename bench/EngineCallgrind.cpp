// Runs a fixed number of AutoVibrato blocks for an instruction count under callgrind
// (see callgrind.sh, which runs it for N and 2N blocks and divides the difference by the samples
// and channels of N blocks, so that start-up and set-up cost drop out).
//
//   wobbleton_engine_callgrind <stereo-default|stereo-stereoon-detectors|mono-default|mono-detectors> <blocks>
#include "EngineScenarios.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <setting> <blocks>\n", argv[0]);
        return 2;
    }

    const char* setting = argv[1];
    const int blocks = std::atoi (argv[2]);
    bool stereo = true, busy = false;

    if (std::strcmp (setting, "stereo-default") == 0)                 { stereo = true;  busy = false; }
    else if (std::strcmp (setting, "stereo-stereoon-detectors") == 0) { stereo = true;  busy = true; }
    else if (std::strcmp (setting, "mono-default") == 0)              { stereo = false; busy = false; }
    else if (std::strcmp (setting, "mono-detectors") == 0)            { stereo = false; busy = true; }
    else
    {
        std::fprintf (stderr, "unknown setting %s\n", setting);
        return 2;
    }

    engine_bench::Runner runner (busy ? engine_bench::busySettings() : engine_bench::defaultSettings(), stereo);

    float checksum = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        runner.processBlock();
        checksum += runner.output()[b % engine_bench::blockSize];
    }

    // Printed so that the processing cannot be optimised away.
    std::printf ("%s %d blocks checksum %.9g\n", setting, blocks, (double) checksum);
    return 0;
}
