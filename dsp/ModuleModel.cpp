/*
 * Stores channel counts, tags and a mark, and routes a pair of buffers to the mono or stereo path
 * by input channel count. The buffer paths here do nothing, so a subclass supplies the processing.
 */
#include "ModuleModel.h"

#include <algorithm>

ModuleModel::ModuleModel()
{
    name_ = "ModuleModel";
}

ModuleModel::~ModuleModel() = default;

void ModuleModel::processStereo (float*, float*, int) {}

void ModuleModel::processMono (float*, int) {}

void ModuleModel::setNumInputChannels (int numChannels)  { numInputChannels_ = numChannels; }
int ModuleModel::getNumInputChannels()                   { return numInputChannels_; }
void ModuleModel::setNumOutputChannels (int numChannels) { numOutputChannels_ = numChannels; }
int ModuleModel::getNumOutputChannels()                  { return numOutputChannels_; }

bool ModuleModel::queryOption() { return false; }

void ModuleModel::setTagA (int tag) { tagA_ = tag; }
int ModuleModel::getTagA()          { return tagA_; }
void ModuleModel::setTagB (int tag) { tagB_ = tag; }
int ModuleModel::getTagB()          { return tagB_; }
bool ModuleModel::isMarked()        { return marked_; }
void ModuleModel::mark()            { marked_ = true; }
void ModuleModel::unmark()          { marked_ = false; }

void ModuleModel::processInPlace (float* first, float* second, int numSamples)
{
    switch (getNumInputChannels())
    {
        case 1:
            // One input channel: the mono result in first is copied into second, so both outputs
            // carry it; second must hold numSamples samples.
            processMono (first, numSamples);
            std::copy_n (first, numSamples, second);
            break;

        case 2:
            processStereo (first, second, numSamples);
            break;

        // Any other count, such as 0, leaves both buffers untouched.
        default:
            break;
    }
}
