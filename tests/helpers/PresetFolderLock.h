#pragma once

#include "common/TavlenProduct.h"

#include <juce_core/juce_core.h>

// The product preset folder is one folder for every test process that ctest runs side by side.
// A test that writes into it or empties it holds this lock meanwhile, so no other test deletes
// its files under it.
class PresetFolderLock
{
public:
    PresetFolderLock()
        : lock_ ("wobbleton-presets-" + juce::String::toHexString (Tavlen::Product::productPresetFolder (false).hashCode64()))
    {
    }

    // False when another test process kept the folder for two minutes.
    bool enter() { return lock_.enter (120000); }
    void exit() { lock_.exit(); }

private:
    juce::InterProcessLock lock_;
};
