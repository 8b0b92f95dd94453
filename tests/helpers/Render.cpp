/*
 * Cuts a sample count into consecutive host blocks, cycling through a size pattern.
 */
#include "helpers/Render.h"

namespace wobbleton::test
{
std::vector<Block> splitIntoBlocks (int numSamples, const std::vector<int>& pattern)
{
    std::vector<Block> blocks;
    size_t next = 0;
    for (int start = 0; start < numSamples;)
    {
        int size = pattern.empty() ? 512 : pattern[next++ % pattern.size()];
        if (size < 1)
            size = 512;
        // Only the last block is shortened, so the blocks cover exactly numSamples samples.
        if (size > numSamples - start)
            size = numSamples - start;
        blocks.push_back ({ start, size });
        start += size;
    }
    return blocks;
}
} // namespace wobbleton::test
