/*
 * Checks that isClean flags any sample that is infinite, NaN or beyond plus or minus
 * InputSanitiser::limit, and that sanitise rewrites only such samples: finite ones are clamped to
 * the nearest end of the range, non-finite ones become +0. Samples inside the range, denormals and
 * minus zero pass through untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/InputSanitiser.h"

namespace
{
constexpr float limit = InputSanitiser::limit;
constexpr float inf = std::numeric_limits<float>::infinity();
}

TEST (InputSanitiser, FindsTheOneBadSampleAnywhereInTheBlockAndRewritesOnlyIt)
{
    // Blocks of 37 samples take both the 16-sample steps and the tail; the bad sample goes to
    // every position in turn.
    struct Case { const char* what; float value; bool clean; float becomes; };
    const Case cases[] = {
        { "the limit itself", limit, true, limit },
        { "minus the limit", -limit, true, -limit },
        { "a denormal", std::numeric_limits<float>::denorm_min(), true, std::numeric_limits<float>::denorm_min() },
        { "minus zero", -0.0f, true, -0.0f },
        { "just above the limit", std::nextafter (limit, inf), false, limit },
        { "far below minus the limit", -1.0e30f, false, -limit },
        { "the largest float", std::numeric_limits<float>::max(), false, limit },
        { "infinity", inf, false, 0.0f },
        { "minus infinity", -inf, false, 0.0f },
        { "NaN", std::numeric_limits<float>::quiet_NaN(), false, 0.0f },
        { "NaN with the sign bit", -std::numeric_limits<float>::quiet_NaN(), false, 0.0f },
    };

    for (const auto& c : cases)
        for (int position = 0; position < 37; ++position)
        {
            std::vector<float> block (37);
            for (int i = 0; i < 37; ++i)
                block[(size_t) i] = 0.9f * std::sin (0.3f * (float) i);
            block[(size_t) position] = c.value;
            auto expected = block;
            expected[(size_t) position] = c.becomes;

            ASSERT_EQ (InputSanitiser::isClean (block.data(), 37), c.clean) << c.what << " at " << position;
            InputSanitiser::sanitise (block.data(), 37);
            // Floats compare -0.0 equal to +0.0, so only the sign-bit check proves that minus zero
            // survives and that a NaN with its sign bit becomes +0.
            for (int i = 0; i < 37; ++i)
                ASSERT_EQ (std::signbit (block[(size_t) i]), std::signbit (expected[(size_t) i])) << c.what << " at " << position;
            // The whole-vector comparison works only because every NaN is replaced by 0 in
            // expected, and NaN never compares equal.
            ASSERT_EQ (block, expected) << c.what << " at " << position;
        }
}

TEST (InputSanitiser, EmptyBlockIsClean)
{
    // A null pointer with zero length counts as clean.
    EXPECT_TRUE (InputSanitiser::isClean (nullptr, 0));
}
