#pragma once

// Length in samples of every smoothing ramp in the engine, chosen by sample-rate class so that a
// ramp lasts roughly 23 to 46 ms at any common rate. A rate that is not a number falls through
// every comparison and gets the longest ramp.
inline constexpr int rampLengthForSampleRate (float sampleRateHz) noexcept
{
    if (sampleRateHz < 34050.0f)  return 1024;
    if (sampleRateHz < 68000.0f)  return 2048;
    if (sampleRateHz < 136000.0f) return 4096;
    return 8192;
}
