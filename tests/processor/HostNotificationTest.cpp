// What the host hears of the parameters a rewrite sets (a program or A/B switch, a state or preset
// load): each once the rewrite is over, unless the parameter has been set again since; and the
// processor's own listener, which passes those notifications over where a thread-specific key
// marks them, plays and stores the same without one.
#include "processor/ConcurrentHostSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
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

juce::AudioBuffer<float> render (Processor& processor, int numBlocks, int& position)
{
    constexpr int blockSize = 512;
    juce::AudioBuffer<float> output (2, numBlocks * blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < output.getNumSamples(); start += blockSize, position += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, 0.4f * std::sin (0.013f * (float) ((position + i) * (channel + 1))));
        processor.processBlock (block, midi);
    }
    return output;
}

// A key made by someone else in the same process, and a key maker that fails, leaving that key's
// number behind (as a failed creation may leave any number, 0 included).
pthread_key_t someoneElsesKey {};

int failToMakeAKey (pthread_key_t* key, void (*) (void*))
{
    *key = someoneElsesKey;
    return EAGAIN;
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

// A thread-specific key may not be had (the process has used them all up). A processor without
// one hears its own notifications as a host sending the values back, which it takes as it takes
// any change: each rewrite and a host's change after it play, store and are announced exactly as
// with the key. And a key number a failed creation left behind, someone else's, is never used:
// its value on the notifying thread stays what its owner set.
TEST (HostNotification, WithoutAThreadSpecificKeyAProcessorPlaysStoresAndAnnouncesTheSame)
{
    ASSERT_EQ (pthread_key_create (&someoneElsesKey, nullptr), 0);
    int ownersValue = 0;
    pthread_setspecific (someoneElsesKey, &ownersValue);

    const ThreadSpecificSlot slotWithoutKey (failToMakeAKey);
    ASSERT_FALSE (slotWithoutKey.hasKey());

    for (const auto& rewrite : rewrites())
    {
        SCOPED_TRACE (rewrite.what);
        Processor withKey, withoutKey;
        withoutKey.ownNotificationSlot_ = &slotWithoutKey;

        struct Run
        {
            RecordingHost host;
            juce::AudioBuffer<float> after, afterHostChange;
            int othersKeyChanged = 0;
        };
        Run runs[2];
        Processor* processors[] { &withKey, &withoutKey };

        for (int n = 0; n < 2; ++n)
        {
            auto& processor = *processors[n];
            auto& run = runs[n];
            loadStartingState (processor);
            processor.prepareToPlay (48000.0, 512);
            run.host.onHearing = [&run, &ownersValue] (int) {
                if (pthread_getspecific (someoneElsesKey) != &ownersValue)
                    ++run.othersKeyChanged;
            };
            processor.addListener (&run.host);

            int position = 0;
            render (processor, 4, position);   // the effect under way before the rewrite
            rewrite.run (processor);
            run.after = render (processor, 8, position);
            processor.getParameters()[levelIndex]->setValueNotifyingHost (0.3f);
            run.afterHostChange = render (processor, 8, position);

            processor.removeListener (&run.host);
        }

        EXPECT_EQ (runs[1].othersKeyChanged, 0);
        EXPECT_EQ (runs[1].host.heard, runs[0].host.heard);
        EXPECT_EQ (runs[0].host.heard.size(), (size_t) Processor::numParameters + 1);

        juce::MemoryBlock saved[2];
        for (int n = 0; n < 2; ++n)
            processors[n]->getStateInformation (saved[n]);
        EXPECT_TRUE (saved[1] == saved[0]) << "the saved states differ";

        for (int n = 0; n < 2; ++n)
            EXPECT_FLOAT_EQ (processors[n]->autoVibrato_.getParameter (levelIndex), processors[n]->level_->get());

        const auto sameSamples = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < a.getNumSamples(); ++i)
                    if (a.getSample (channel, i) != b.getSample (channel, i))
                        return false;
            return true;
        };
        EXPECT_TRUE (sameSamples (runs[1].after, runs[0].after)) << "after the rewrite";
        EXPECT_TRUE (sameSamples (runs[1].afterHostChange, runs[0].afterHostChange)) << "after the host's change";
        EXPECT_FALSE (sameSamples (runs[0].after, runs[0].afterHostChange)) << "the host's change is heard";
    }

    pthread_setspecific (someoneElsesKey, nullptr);
    pthread_key_delete (someoneElsesKey);
}

// A slot gives its key back when it goes (as the library's does when a host unloads it): more
// slots than the process has keys, made one after another, each get one and keep each thread's
// pointer.
TEST (ThreadSpecificSlot, GivesItsKeyBackWhenItGoes)
{
    int pointee = 0;
    for (int n = 0; n < PTHREAD_KEYS_MAX + 16; ++n)
    {
        const ThreadSpecificSlot slot;
        ASSERT_TRUE (slot.hasKey()) << "slot " << n;
        EXPECT_EQ (slot.get(), nullptr);
        slot.set (&pointee);
        ASSERT_EQ (slot.get(), &pointee) << "slot " << n;
    }
}
