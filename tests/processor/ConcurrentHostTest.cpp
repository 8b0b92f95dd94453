// A host calls the processor from several threads at once: its audio thread processes blocks and
// delivers automation, its message thread loads states and presets, switches programs and sets
// and edits with the window open, and a worker thread saves the state for undo or autosave.
// Whatever the timing, nothing crashes, a save is one whole state, automation lands in the
// program and set that play, and the effect follows every change.
//
// In the ThreadSanitizer stage of the test command these run again, instrumented: a data race
// between any of these threads fails them there.
#include "dsp/AutoVibratoTestProbe.h"
#include "processor/ConcurrentHostSupport.h"
#include "ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace
{
using namespace HostThreads;

constexpr int levelIndex = 11;
constexpr int rateFreqSyncIndex = 6;
constexpr int syncOnIndex = 13;

float rateOfDivision (int division, float bpm)
{
    // Eighth notes per division, as the effect's tempo table has them.
    static const float eighths[] { 64.0f, 32.0f, 16.0f, 8.0f, 6.0f, 4.0f, 2.666f, 3.0f, 2.0f, 1.333f,
                                   1.5f, 1.0f, 0.666f, 0.75f, 0.5f, 0.333f, 0.375f, 0.25f, 0.166f };
    return 1.0f / ((60.0f / bpm) * (eighths[division] * 0.5f));
}

class ConcurrentHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override { processor.setPlayHead (nullptr); }

    Processor processor;
    HostPlayHead playHead { 120.0 };
};
} // namespace

//==============================================================================
// Loads of two states in turn on the message thread, saves on a worker thread, the level
// automated on the audio thread every block with a value neither state holds. Every save is one
// of the two states whole (all programs, sets, preset paths, the current program and its set;
// the automated level in the set that plays aside), and a save made right after a load returns
// gives back what was loaded: automation never lands in a program or set that does not play.
TEST_F (ConcurrentHost, SavesAreWholeStatesAndAutomationStaysInTheSetThatPlays)
{
    const juce::MemoryBlock states[] { distinctState (1, 2, 1), distinctState (2, 9, 0) };
    const auto automated = processor.parameterRecords_[levelIndex]->name;
    const juce::String expected[] { comparable (states[0], automated), comparable (states[1], automated) };
    juce::MemoryBlock factoryState;
    processor.getStateInformation (factoryState);
    const auto factory = comparable (factoryState, automated);

    HostAudioThread audio (processor, playHead, [] (Processor& p, int block) {
        p.getParameters()[levelIndex]->setValueNotifyingHost (0.123f + 0.0001f * (float) (block % 7));
    });

    HostSavingThread saver (processor, [&] (const juce::MemoryBlock& saved) {
        const auto text = comparable (saved, automated);
        return text == expected[0] || text == expected[1] || text == factory ? juce::String() : text;
    });

    int loads = 0, wrongAfterLoad = 0;
    juce::String firstWrongAfterLoad;
    const auto end = Clock::now() + runLength();
    while (Clock::now() < end || loads < 20)
    {
        const auto& state = states[loads % 2];
        processor.setStateInformation (state.getData(), (int) state.getSize());

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        if (comparable (saved, automated) != expected[loads % 2] && wrongAfterLoad++ == 0)
            firstWrongAfterLoad = comparable (saved, automated);
        ++loads;
    }

    saver.stop();
    audio.stop();

    EXPECT_GT (saver.saves(), 0);
    EXPECT_EQ (saver.badSaves.load(), 0) << "of " << saver.saves() << " saves; the first:\n" << saver.firstBadSave;
    EXPECT_EQ (wrongAfterLoad, 0) << "of " << loads << " loads; the first save after one:\n" << firstWrongAfterLoad;
}

// Automation that arrives while a load rewrites the table is not lost: once the load is over, the
// set that plays holds what the parameter holds, so a save keeps what the host plays. The level
// is automated only while a load runs, and compared once the automation has stopped.
TEST_F (ConcurrentHost, AutomationDuringALoadEndsInTheSetThatPlays)
{
    const juce::MemoryBlock states[] { distinctState (3, 4, 0), distinctState (4, 7, 1) };

    std::atomic<bool> loading { false };
    HostAudioThread audio (processor, playHead, [&] (Processor& p, int block) {
        if (loading)
            p.getParameters()[levelIndex]->setValueNotifyingHost (0.2f + 0.0001f * (float) (block % 1000));
    });

    int mismatches = 0;
    juce::String firstMismatch;
    for (int load = 0; load < 300; ++load)
    {
        const auto& state = states[load % 2];
        loading = true;
        processor.setStateInformation (state.getData(), (int) state.getSize());
        loading = false;
        audio.waitForBlocks (2);   // automation under way has finished

        // The level snaps to its 0.00001 steps; the table keeps the value as sent.
        const auto& program = processor.programs_[processor.currentProgram_];
        const auto stored = program.values[program.activeChannel][levelIndex].load();
        if (std::abs (stored - processor.level_->get()) > 1.0e-5f && mismatches++ == 0)
            firstMismatch = "the set that plays holds " + juce::String (stored) + ", the parameter " + juce::String (processor.level_->get());
    }

    audio.stop();
    EXPECT_EQ (mismatches, 0) << "after 300 loads; the first: " << firstMismatch;
}

// The note division changed on the message thread again and again while the tempo changes every
// block: after every block that no change overlapped, the oscillator runs at the rate of the
// division last set and of that block's tempo. No change is lost to the tempo's own updates. (A
// block during which a change is made may still run at the division before it.)
TEST_F (ConcurrentHost, ANoteDivisionChangeIsNeverLostToATempoRamp)
{
    processor.setParameterNotifyingHost (syncOnIndex, 1.0f);

    constexpr int initialDivision = 3;   // the parameter's default, 1/1
    const auto divisionOfChange = [] (int change) { return change % 2 == 0 ? 16 : 3; };   // 1/32D and 1/1
    std::atomic<int> changesStarted { 0 }, changesFinished { 0 };
    int finishedAtBlockStart = 0;   // the audio thread's own

    const auto noteBlockStart = [&] (Processor&, int) { finishedAtBlockStart = changesFinished.load(); };
    const auto checkBlock = [&] (Processor& p, int) -> juce::String {
        if (changesStarted.load() != finishedAtBlockStart)
            return {};   // a change overlapped this block

        const auto division = finishedAtBlockStart == 0 ? initialDivision : divisionOfChange (finishedAtBlockStart - 1);
        const auto rate = AutoVibratoTestProbe::lfoRateHz (p.autoVibrato_);
        const auto expected = rateOfDivision (division, p.hostBpm_);
        if (std::abs (rate - expected) <= 1.0e-4f * expected)
            return {};
        return "at " + juce::String (p.hostBpm_) + " bpm and division " + juce::String (division) + " the oscillator ran at "
               + juce::String (rate) + " Hz instead of " + juce::String (expected);
    };
    HostAudioThread audio (processor, playHead, noteBlockStart, checkBlock);

    for (int change = 0; change < 3000; ++change)
    {
        ++changesStarted;
        processor.setParameterNotifyingHost (rateFreqSyncIndex, (float) divisionOfChange (change) / 18.0f);
        ++changesFinished;
        audio.waitForBlocks (2);
    }

    audio.stop();
    EXPECT_EQ (audio.failedChecks.load(), 0) << audio.firstFailure;
}

//==============================================================================
// A host that takes a lock of its own when it hears of a change, which its worker thread holds
// while it saves the state (a host guarding its undo history, say). A notification sent while the
// processor holds its state lock on the notifying thread would wait for ever: the worker's save
// waits for that lock while it holds the host's. So the host first asks whether it is called from
// under the processor's lock, and counts such a call instead of waiting. Otherwise the worker lets
// go once its save is done, however slow the machine; the long limit only keeps some other lock
// cycle from hanging the run.
class LockingHost : public juce::AudioProcessorListener
{
public:
    explicit LockingHost (const Processor& processor) : processor_ (processor) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        heard.push_back ({ index, value });
        takeAndReleaseTheHostLock();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override
    {
        ++displayChanges;
        takeAndReleaseTheHostLock();
    }

    std::mutex lock;
    std::atomic<int> callsUnderTheStateLock { 0 };
    std::atomic<int> stalls { 0 };
    // Only the message thread changes these.
    std::vector<std::pair<int, float>> heard;
    int displayChanges = 0;

private:
    void takeAndReleaseTheHostLock()
    {
        if (processor_.stateLock_.isHeldByCurrentThread())
        {
            ++callsUnderTheStateLock;
            return;
        }

        // Polled: ThreadSanitizer's clang 14 does not see a timed mutex taken with a time limit.
        // After one stall the host waits no more, so that the run ends and reports it.
        const auto end = Clock::now() + std::chrono::seconds (60);
        while (! lock.try_lock())
        {
            if (stalls.load() > 0 || Clock::now() > end)
            {
                ++stalls;
                return;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
        lock.unlock();
    }

    const Processor& processor_;
};

// Program and set switches, state and preset loads on the message thread, each telling such a
// host of every parameter it rewrites, while the host's worker saves under its own lock: the host
// is never called from under the processor's state lock (so never kept waiting by its own save),
// and hears what it always heard, every parameter once, in order, with the value the set that now
// plays holds.
TEST_F (ConcurrentHost, AHostLockingWhenItHearsAChangeIsNeverKeptWaitingByItsOwnSave)
{
    LockingHost host (processor);
    processor.addListener (&host);

    const juce::MemoryBlock states[] { distinctState (9, 5, 1), distinctState (10, 8, 0) };
    auto preset = std::make_unique<juce::XmlElement> (Processor().buildStateXml (true));

    RepeatingThread worker ([&] (int) {
        {
            const std::lock_guard<std::mutex> hostLock (host.lock);
            juce::MemoryBlock state;
            processor.getStateInformation (state);
        }
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    });

    struct Action
    {
        const char* what;
        std::function<void (int round)> run;
        bool rewritesEveryParameter;
    };
    const Action actions[] {
        { "program switch", [&] (int round) { processor.setCurrentProgram (round % Processor::numPrograms); }, true },
        { "A/B switch", [&] (int round) { processor.selectActiveSet (round % 2); }, true },
        { "state load", [&] (int round) { processor.setStateInformation (states[round % 2].getData(), (int) states[round % 2].getSize()); }, true },
        { "preset load", [&] (int) { processor.loadPreset (preset.get(), "/presets/Default.twbnp"); }, true },
        { "table reset", [&] (int) { processor.loadDefaultPreset ("No such preset"); }, false },
    };

    int round = 0, wrongNotifications = 0, displayChanges = 0;
    juce::String firstWrong;
    const auto end = Clock::now() + runLength();
    while ((Clock::now() < end || round < 100) && host.stalls.load() == 0)
    {
        const auto& action = actions[round % std::size (actions)];
        const auto heardBefore = host.heard.size();
        action.run (round / (int) std::size (actions));

        std::vector<std::pair<int, float>> expected;
        if (action.rewritesEveryParameter)
            for (int i = 0; i < Processor::numParameters; ++i)
                expected.push_back ({ i, processor.getProgramValue (i) });
        else
            ++displayChanges;

        const std::vector<std::pair<int, float>> heard (host.heard.begin() + (long) heardBefore, host.heard.end());
        if (heard != expected && wrongNotifications++ == 0)
            firstWrong = juce::String (action.what) + ": the host heard " + juce::String ((int) heard.size()) + " changes";
        ++round;
    }

    worker.stop();
    processor.removeListener (&host);

    EXPECT_GT (worker.rounds(), 0);
    EXPECT_EQ (host.callsUnderTheStateLock.load(), 0) << "notifications sent under the processor's state lock, in " << round << " actions";
    EXPECT_EQ (host.stalls.load(), 0) << "a notification waited a minute for the host's lock";
    EXPECT_EQ (wrongNotifications, 0) << "of " << round << " actions; the first: " << firstWrong;
    EXPECT_EQ (host.displayChanges, displayChanges);
}

// A host that prepares again on a thread of its own (releasing and preparing at another rate or
// block size, with no audio meanwhile) while the message thread loads states and presets and
// switches programs and sets, each of which resets the effect: the two never meet inside the
// effect, and the effect then plays what the parameters hold.
TEST_F (ConcurrentHost, PreparingAgainOnAnotherThreadMeetsLoadsAndSwitchesOneAtATime)
{
    struct Setup
    {
        double sampleRate;
        int blockSize;
    };
    const Setup setups[] { { 44100.0, 512 }, { 96000.0, 64 }, { 48000.0, 2048 }, { 22050.0, 128 }, { 192000.0, 1024 } };

    RepeatingThread host ([&] (int round) {
        const auto& setup = setups[round % (int) std::size (setups)];
        processor.releaseResources();
        processor.prepareToPlay (setup.sampleRate, setup.blockSize);
    });

    const juce::MemoryBlock states[] { distinctState (11, 2, 0), distinctState (12, 6, 1) };
    auto preset = std::make_unique<juce::XmlElement> (Processor().buildStateXml (true));

    int round = 0;
    const auto end = Clock::now() + runLength();
    while (Clock::now() < end || round < 100)
    {
        switch (round % 4)
        {
            case 0: processor.setStateInformation (states[round % 2].getData(), (int) states[round % 2].getSize()); break;
            case 1: processor.setCurrentProgram (round % Processor::numPrograms); break;
            case 2: processor.selectActiveSet (round % 2); break;
            default: processor.loadPreset (preset.get(), "/presets/Default.twbnp"); break;
        }
        ++round;
    }

    host.stop();
    EXPECT_GT (host.rounds(), 0);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, 0.5f * std::sin (0.1f * (float) i));
    {
        const juce::ScopedLock callbackLock (processor.getCallbackLock());
        processor.processBlock (buffer, midi);
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)) && std::abs (buffer.getSample (channel, i)) <= 2.0f)
                << "channel " << channel << ", sample " << i;
    for (int i = 0; i < Processor::numParameters; ++i)
        EXPECT_FLOAT_EQ (processor.autoVibrato_.getParameter (i), processor.getParameters()[i]->getValue()) << "parameter " << i;
}

//==============================================================================
// Everything at once, with the window open: the audio thread automates every parameter with a
// moving tempo; the message thread loads states and presets, switches programs and A/B sets,
// copies a set, changes parameters and lets the window refresh; a worker thread saves. Every
// save is a whole document, and once the threads stop the effect, the parameters and the set that
// plays agree.
class ConcurrentHostWithWindow : public EditorTest::EditorFixture
{
};

TEST_F (ConcurrentHostWithWindow, EverythingAtOnceKeepsTheEffectTheParametersAndTheTableInStep)
{
    processor.removeListener (&host);   // its record of changes is not made for several threads
    HostPlayHead playHead (120.0);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);

    const juce::MemoryBlock states[] { distinctState (5, 0, 1), distinctState (6, 11, 0) };
    std::unique_ptr<juce::XmlElement> presets[2];
    for (int n = 0; n < 2; ++n)
    {
        Processor source;
        source.programs_[0].values[0][levelIndex] = 0.3f + 0.2f * (float) n;
        source.programs_[0].values[0][rateFreqSyncIndex] = (float) (5 + n) / (18.0f + 0.000001f);
        presets[n] = std::make_unique<juce::XmlElement> (source.buildStateXml (true));
    }

    EditorTest::OpenWindow window (processor);
    ASSERT_TRUE (window.isOpen());

    HostAudioThread audio (processor, playHead, [] (Processor& p, int block) {
        const int index = block % Processor::numParameters;
        p.getParameters()[index]->setValueNotifyingHost ((float) ((block / Processor::numParameters) % 5) / 4.0f);
    });

    HostSavingThread saver (processor, [] (const juce::MemoryBlock& saved) -> juce::String {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        if (xml == nullptr || ! xml->hasTagName ("tavlenPatch"))
            return "not a state";
        auto* properties = xml->getChildByName ("Properties");
        if (properties == nullptr || properties->getNumChildElements() != Processor::numPrograms)
            return "not 12 programs";
        return {};
    });

    int step = 0;
    const auto end = Clock::now() + runLength();
    while (Clock::now() < end || step < 60)
    {
        switch (step % 7)
        {
            case 0: processor.setStateInformation (states[step % 2].getData(), (int) states[step % 2].getSize()); break;
            case 1: processor.applyStateXml (presets[step % 2].get(), true); break;
            case 2: processor.setCurrentProgram (step % Processor::numPrograms); break;
            case 3: window->topBar_->switchChannel (step % 2, true); break;
            case 4: processor.setParameterNotifyingHost (step % Processor::numParameters, 0.5f); break;
            case 5: processor.copyChannelValues (step % 2, 1 - step % 2); break;
            default: juce::MessageManager::getInstance()->runDispatchLoopUntil (2); break;
        }
        ++step;
    }

    saver.stop();
    audio.stop();

    EXPECT_EQ (saver.badSaves.load(), 0) << "of " << saver.saves() << " saves; the first: " << saver.firstBadSave;

    // One more block hands the effect what changed last.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    buffer.clear();
    processor.processBlock (buffer, midi);

    // The table keeps values as sent: the note division as any value of its index, continuous
    // values before their snap to 0.00001.
    const auto& program = processor.programs_[processor.currentProgram_];
    for (int i = 0; i < Processor::numParameters; ++i)
    {
        const auto held = processor.getParameters()[i]->getValue();
        const auto stored = program.values[program.activeChannel][i].load();
        EXPECT_FLOAT_EQ (processor.autoVibrato_.getParameter (i), held) << "effect, parameter " << i;
        if (i == rateFreqSyncIndex)
            EXPECT_EQ (juce::roundToInt (stored * 18.0f), juce::roundToInt (held * 18.0f)) << "set that plays, note division";
        else
            EXPECT_NEAR (stored, held, 1.0e-5f) << "set that plays, parameter " << i;
    }

    window.close();
    processor.setPlayHead (nullptr);
}
