/*
 * Turns cutoff and sample rate into one-pole coefficients and runs one low-pass recursion per
 * channel, in double or single precision; each high-pass output is its input minus that low-pass.
 * clearState empties both channel states, initState zeroes the coefficients, and recalculate must
 * follow setSampleRate and setCutoff.
 */
#include "OnePole.h"

#include <cmath>

OnePole::OnePole() noexcept
{
    OnePole::clearState();
    OnePole::initState();
}

void OnePole::clearState()
{
    stateLeft_ = 0.0;
    stateRight_ = 0.0;
}

void OnePole::initState()
{
    a0_ = 0.0;
    b1_ = 0.0;
}

void OnePole::recalculate()
{
    // Example: 10 Hz at 48000 Hz gives x = exp(-0.001309) ≈ 0.998692, so a0 ≈ 0.001308 and b1 ≈
    // -0.998692.
    const double x = std::exp (static_cast<double> (cutoffHz_) * -6.283185307179586
                               / static_cast<double> (sampleRate_));
    b1_ = -x;
    a0_ = 1.0 - x;
}

void OnePole::setCutoff (float cutoffHz) { cutoffHz_ = cutoffHz; }
float OnePole::getCutoff() const         { return cutoffHz_; }

void OnePole::lowPassMonoSample (double* sample) noexcept
{
    // With b1 = -x this is y = (1 - x) s + x y: each sample the state moves the fraction a0 of the
    // way towards the input.
    stateLeft_ = a0_ * *sample - b1_ * stateLeft_;
    *sample = stateLeft_;
}

void OnePole::lowPassStereoSample (double* left, double* right) noexcept
{
    stateLeft_ = a0_ * *left - b1_ * stateLeft_;
    *left = stateLeft_;
    stateRight_ = a0_ * *right - b1_ * stateRight_;
    *right = stateRight_;
}

// The ModuleBase per-sample entry points run the low-pass, not the high-pass.
void OnePole::processMonoSample (double* sample)
{
    lowPassMonoSample (sample);
}

void OnePole::processStereoSample (double* left, double* right)
{
    lowPassStereoSample (left, right);
}

void OnePole::highPassMonoSample (float* sample) noexcept
{
    stateLeft_ = a0_ * static_cast<double> (*sample) - b1_ * stateLeft_;
    *sample = *sample - static_cast<float> (stateLeft_);
}

void OnePole::highPassStereoSample (float* left, float* right) noexcept
{
    highPassMonoSample (left);
    stateRight_ = a0_ * static_cast<double> (*right) - b1_ * stateRight_;
    *right = *right - static_cast<float> (stateRight_);
}

void OnePole::lowPassMonoSample (float* sample) noexcept
{
    stateLeft_ = a0_ * static_cast<double> (*sample) - b1_ * stateLeft_;
    *sample = static_cast<float> (stateLeft_);
}

void OnePole::lowPassStereoSample (float* left, float* right) noexcept
{
    stateLeft_ = a0_ * static_cast<double> (*left) - b1_ * stateLeft_;
    *left = static_cast<float> (stateLeft_);
    stateRight_ = a0_ * static_cast<double> (*right) - b1_ * stateRight_;
    *right = static_cast<float> (stateRight_);
}
