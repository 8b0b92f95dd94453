// The on/off switch changed from another thread while the audio thread processes long blocks: two
// quick changes, 0 to 40 µs apart, land anywhere in a block, also while its crossfade runs or ends.
// Whatever the timing, once the dust settles the module plays what the switch says.

#include "AutoVibratoRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace wobbleton::test;

namespace
{
constexpr int blockSize = 4096;

void spinFor (std::chrono::nanoseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
    {
    }
}

// The processor's parameter road: the value, then the change notice.
void toggle (AutoVibrato& module, bool on)
{
    module.setParameter (AutoVibrato::onBypass, on ? 1.0f : 0.0f);
    module.parameterChanged (AutoVibrato::onBypass);
}
} // namespace

TEST (AutoVibratoSwitchRace, SwitchEndsWhereItsParameterIsWhateverTheTiming)
{
    HostedVibrato hosted (48000.0, plainVibrato(), 120.0f, blockSize);
    AutoVibrato& module = hosted.module();
    const auto input = lowPassedNoise (blockSize, 48000.0, 3000.0, 0.3, 7);

    std::atomic<bool> running { true };
    std::atomic<long> blocksDone { 0 };
    std::atomic<bool> lastBlockUntouched { false };   // output equal to the input: bypassed

    std::thread audioThread ([&] {
        std::vector<float> left (blockSize), right (blockSize);
        while (running.load())
        {
            std::copy (input.begin(), input.end(), left.begin());
            std::copy (input.begin(), input.end(), right.begin());
            module.processStereo (left.data(), right.data(), blockSize);
            lastBlockUntouched.store (std::memcmp (left.data(), input.data(), sizeof (float) * blockSize) == 0);
            blocksDone.fetch_add (1);
        }
    });

    // Blocks that start after the last change: the first may hold the end of a fade, the second
    // is settled.
    auto settledBlockUntouched = [&] {
        const long start = blocksDone.load();
        while (blocksDone.load() < start + 3)
            std::this_thread::yield();
        return lastBlockUntouched.load();
    };

    int wrongEnds = 0, trials = 0;
    bool on = true;
    for (int trial = 0; trial < 3000; ++trial)
    {
        // Away and back again after 0..40 µs, then one plain change.
        const auto gap = std::chrono::nanoseconds ((trial * 7919) % 40000);
        toggle (module, ! on);
        spinFor (gap);
        toggle (module, on);
        wrongEnds += settledBlockUntouched() == on ? 1 : 0;

        on = ! on;
        toggle (module, on);
        wrongEnds += settledBlockUntouched() == on ? 1 : 0;
        trials += 2;
    }

    running.store (false);
    audioThread.join();

    EXPECT_EQ (wrongEnds, 0) << "of " << trials << " settled states";
}
