// What the host hears of the parameters a rewrite sets (a program or A/B switch, a state or preset
// load): each once the rewrite is over, unless the parameter has been set again since.
#include "processor/ConcurrentHostSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using Processor = BrenvikWobbletonAudioProcessor;
using HostThreads::distinctState;

constexpr int levelIndex = 11;

// Records every parameter change the host hears, in order; `onHearing` runs after each.
class RecordingHost : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        heard.push_back ({ index, value });
        if (onHearing != nullptr)
            onHearing (index);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> heard;
    std::function<void (int index)> onHearing;
};

// A processor holding a state of its own, set up quietly (before any host listens).
void loadStartingState (Processor& processor)
{
    const auto state = distinctState (1, 0, 0);
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// Rewrites of every parameter, each to values none of which is the starting state's: the
// starting state's program 3 and set B, and a state and a preset of other values.
struct Rewrite
{
    const char* what;
    std::function<void (Processor&)> run;
};

std::vector<Rewrite> rewrites()
{
    const auto otherState = std::make_shared<juce::MemoryBlock> (distinctState (2, 7, 1));
    Processor presetSource;
    const auto presetState = distinctState (3, 4, 0);
    presetSource.setStateInformation (presetState.getData(), (int) presetState.getSize());
    const auto preset = std::make_shared<juce::XmlElement> (presetSource.buildStateXml (true));

    return {
        { "program switch", [] (Processor& p) { p.setCurrentProgram (3); } },
        { "A/B switch", [] (Processor& p) { p.selectActiveSet (1); } },
        { "state load", [otherState] (Processor& p) { p.setStateInformation (otherState->getData(), (int) otherState->getSize()); } },
        { "preset load", [preset] (Processor& p) { p.loadPreset (preset.get(), "/presets/Other.twbnp"); } },
    };
}

} // namespace

// A host that, on hearing the first parameter of a rewrite, sets the level itself (a linked
// control, say): the rewrite's own notification of the level, due after that, is not sent, or
// the host would hear the level go back to a value it no longer holds. The host hears the level
// once, and the last value it hears of every parameter is what the set that plays holds.
TEST (HostNotification, AParameterSetAgainBeforeItsNotificationIsNotAnnouncedWithTheOlderValue)
{
    constexpr float hostsLevel = 0.987f;   // no state or preset here holds it

    for (const auto& rewrite : rewrites())
    {
        SCOPED_TRACE (rewrite.what);
        Processor processor;
        loadStartingState (processor);
        RecordingHost host;
        host.onHearing = [&] (int) {
            if (host.heard.size() == 1)
                processor.getParameters()[levelIndex]->setValueNotifyingHost (hostsLevel);
        };
        processor.addListener (&host);

        rewrite.run (processor);
        processor.removeListener (&host);

        ASSERT_GT (host.heard.size(), 1u);
        ASSERT_NE (host.heard.front().first, levelIndex);
        EXPECT_FLOAT_EQ (processor.level_->get(), hostsLevel);

        int levelHeard = 0;
        std::vector<float> lastHeard (Processor::numParameters, -1.0f);
        for (const auto& [index, value] : host.heard)
        {
            lastHeard[(size_t) index] = value;
            levelHeard += index == levelIndex ? 1 : 0;
        }
        EXPECT_EQ (levelHeard, 1);
        for (int i = 0; i < Processor::numParameters; ++i)
            EXPECT_EQ (lastHeard[(size_t) i], processor.getProgramValue (i)) << "parameter " << i;
    }
}
