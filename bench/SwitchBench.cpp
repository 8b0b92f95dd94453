// Cost of the blocks around the on/off switch against an ordinary block: AutoVibrato at 192 kHz on
// 32-sample stereo blocks (a 167 µs budget each), switched off and on again and again. Every block
// of one fixed sequence is timed over many runs and keeps its fastest time, so that what remains
// is the block's own work rather than the machine's interruptions; the report gives the median
// and the worst of these times and their ratio (the worst block should cost at most about four
// ordinary ones).
#include "EngineScenarios.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr float rate = 192000.0f;
constexpr int blockSize = 32;
constexpr int blocksOn = 240;    // 40 ms on, then
constexpr int blocksOff = 60;    // 10 ms off: each fade (864 samples) ends well inside its phase
constexpr int cycles = 12;
constexpr int runs = 60;

void setSwitch (AutoVibrato& effect, bool on)
{
    effect.setParameter (AutoVibrato::onBypass, on ? 1.0f : 0.0f);
    effect.parameterChanged (AutoVibrato::onBypass);
}
} // namespace

int main()
{
    const int numBlocks = cycles * (blocksOn + blocksOff);
    const auto sourceLeft = engine_bench::signalWithOnsets (0.0f), sourceRight = engine_bench::signalWithOnsets (1.0f);
    std::vector<double> fastest ((size_t) numBlocks, 1.0e30);
    std::vector<float> left (blockSize), right (blockSize);

    for (int run = 0; run < runs; ++run)
    {
        AutoVibrato effect;
        engine_bench::prepare (effect, engine_bench::defaultSettings(), rate, blockSize);
        size_t position = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            const int inCycle = block % (blocksOn + blocksOff);
            if (inCycle == blocksOn)
                setSwitch (effect, false);
            else if (inCycle == 0 && block > 0)
                setSwitch (effect, true);

            std::copy_n (sourceLeft.begin() + (long) position, blockSize, left.begin());
            std::copy_n (sourceRight.begin() + (long) position, blockSize, right.begin());
            position = (position + blockSize) % (sourceLeft.size() - blockSize);

            const auto start = std::chrono::steady_clock::now();
            effect.processStereo (left.data(), right.data(), blockSize);
            const auto end = std::chrono::steady_clock::now();

            const double ns = (double) std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count();
            fastest[(size_t) block] = std::min (fastest[(size_t) block], ns);
        }
    }

    // The first cycle's opening blocks warm the caches; the switch blocks come later.
    std::vector<double> times (fastest.begin() + blocksOn / 2, fastest.end());
    const auto worst = std::max_element (times.begin(), times.end());
    const int worstBlock = (int) (worst - times.begin()) + blocksOn / 2;
    std::vector<double> sorted = times;
    std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];

    const int inCycle = worstBlock % (blocksOn + blocksOff);
    std::printf ("192 kHz, %d-sample stereo blocks, %d switch-offs and switch-ons, fastest of %d runs per block\n",
                 blockSize, cycles, runs);
    std::printf ("median block %.0f ns, worst block %.0f ns (block %d of its cycle, %s)\n", median, *worst, inCycle,
                 inCycle < blocksOn ? "on or fading in" : "off or fading out");
    std::printf ("worst / median %.2f\n", *worst / median);
    return 0;
}
