#include "FxBase.h"

float FxBase::getParameter (int index)
{
    // An index outside the array answers 0 like a missing array, instead of reading past it.
    if (parameters_ == nullptr || index < 0 || index >= numParameters_)
        return 0.0f;

    return parameters_[index];
}

float* FxBase::getParameters()
{
    return parameters_;
}

int FxBase::getNumParameters()
{
    return numParameters_;
}

int FxBase::getMaxBlockSize()
{
    return maxBlockSize_;
}

void FxBase::setBpm (float bpm)
{
    bpm_ = bpm;
}

float FxBase::getBpm()
{
    return bpm_;
}
