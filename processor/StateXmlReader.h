#pragma once

#include <juce_core/juce_core.h>

class BrenvikWobbletonAudioProcessor;
struct ParameterRecord;

// Reads the processor's documents back into its program table and parameters. The documents
// come from outside (hosts, preset files) and may be anything: the reader keeps the current
// program within 0..11 and every active set at 0 or 1, skips what the table has no room for, and
// changes nothing for a document it refuses. Parse bytes with StateDocumentReader first.
class StateXmlReader
{
public:
    explicit StateXmlReader (BrenvikWobbletonAudioProcessor& processor) : processor_ (processor) {}

    // Answers of applyPreset, and applyHostState's.
    static constexpr int presetNotOfThisFormat = 0;
    static constexpr int presetLoaded = 1;
    static constexpr int presetOfAnotherProduct = 2;
    static constexpr int presetFromNewerVersion = 4;
    static constexpr int hostStateRead = 5;
    static bool isLoadedPreset (int answer) { return answer == presetLoaded || answer == presetFromNewerVersion; }

    // Preset file into the current set: 0 not a preset of this format, 1 loaded, 2 another
    // product's preset, 4 loaded but written by a newer version.
    int applyPreset (const juce::XmlElement* xml);

    // Host state: 5, or 0 for no document; a root of another format changes nothing.
    int applyHostState (const juce::XmlElement* xml);

    // Current-program chunk into the current program; false when the root is not of this format.
    bool applyProgramChunk (const juce::XmlElement* xml);

    // Set A of every program from a preset document, quietly (nothing is told); false when the
    // root is not of this format.
    bool applyPresetToEverySetA (const juce::XmlElement& xml, const juce::String& presetPath);

    // Whether any value that a preset document names differs from the current set as it is heard.
    static bool isPresetModified (const BrenvikWobbletonAudioProcessor& processor, const juce::XmlElement* xml);

    // The record's maximum and the current set's value for the parameter a Value node names.
    static void findParameterValue (const BrenvikWobbletonAudioProcessor& processor, const juce::XmlElement* node,
                                    int& maxValue, float& value);

private:
    static const ParameterRecord* findRecord (const BrenvikWobbletonAudioProcessor& processor, const juce::XmlElement& valueNode);
    void applyValueNodes (const juce::XmlElement* first, int program, int set);
    void applyValueNodesToParameters (const juce::XmlElement* first);

    BrenvikWobbletonAudioProcessor& processor_;
};
