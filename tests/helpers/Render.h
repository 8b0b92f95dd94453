#pragma once

// Runs a block-processing module over a whole buffer the way a host does: in consecutive blocks,
// processed in place, with a hook before each block where a test changes the tempo or a parameter,
// exactly as a host would between two callbacks.
//
// Any type with processMono (float*, int) and/or processStereo (float*, float*, int) works, so the
// helpers know nothing about the engine's classes.

#include "helpers/Signals.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace wobbleton::test
{
/** One host block: first sample and length. */
struct Block
{
    int start = 0;
    int size = 0;
};

/** Consecutive blocks covering numSamples, their sizes taken from pattern in turn (repeated as
    needed; the last block is cut short). An empty pattern or a size below 1 counts as 512. */
std::vector<Block> splitIntoBlocks (int numSamples, const std::vector<int>& pattern);

/** Called before each block is processed. */
using BlockHook = std::function<void (const Block&)>;

/** Common block patterns: a fixed host size, and a host that varies its block size (single
    samples, odd lengths, a block longer than usual). */
inline const std::vector<int> hostBlocks { 512 };
inline const std::vector<int> irregularBlocks { 256, 1, 511, 64, 1023, 7, 300 };

struct StereoSignal
{
    Signal left;
    Signal right;
};

template <typename Module>
void renderMono (Module& module, float* samples, int numSamples, const std::vector<int>& pattern = hostBlocks,
                 const BlockHook& beforeBlock = {})
{
    for (const auto& block : splitIntoBlocks (numSamples, pattern))
    {
        if (beforeBlock)
            beforeBlock (block);
        module.processMono (samples + block.start, block.size);
    }
}

template <typename Module>
void renderStereo (Module& module, float* left, float* right, int numSamples,
                   const std::vector<int>& pattern = hostBlocks, const BlockHook& beforeBlock = {})
{
    for (const auto& block : splitIntoBlocks (numSamples, pattern))
    {
        if (beforeBlock)
            beforeBlock (block);
        module.processStereo (left + block.start, right + block.start, block.size);
    }
}

/** Returns the processed copy of input. */
template <typename Module>
Signal renderMono (Module& module, Signal input, const std::vector<int>& pattern = hostBlocks,
                   const BlockHook& beforeBlock = {})
{
    renderMono (module, input.data(), (int) input.size(), pattern, beforeBlock);
    return input;
}

/** Returns the processed copies of left and right (equal lengths). */
template <typename Module>
StereoSignal renderStereo (Module& module, Signal left, Signal right, const std::vector<int>& pattern = hostBlocks,
                           const BlockHook& beforeBlock = {})
{
    StereoSignal out { std::move (left), std::move (right) };
    renderStereo (module, out.left.data(), out.right.data(), (int) std::min (out.left.size(), out.right.size()),
                  pattern, beforeBlock);
    return out;
}
} // namespace wobbleton::test
