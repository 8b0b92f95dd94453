#pragma once

// The threads of a host meeting in the processor, for the tests of what they do to it: the audio
// thread processing and automating, a worker thread saving the state, and any other host thread
// repeating one call; and host states that tell, by their contents, which state a save came from.

#include "host/HostPlayHead.h"
#include "processor/BrenvikWobbletonAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace HostThreads
{
using Processor = BrenvikWobbletonAudioProcessor;
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// How long each test keeps its threads meeting; the instrumented builds are slower, and a longer
// run there finds no more than the same number of meetings would.
inline std::chrono::milliseconds runLength() { return std::chrono::milliseconds (1500); }

//==============================================================================
// The host's audio thread: before each block it delivers automation outside the callback lock,
// as the VST3 and LV2 clients do, then processes the block under that lock.
class HostAudioThread
{
public:
    using Automation = std::function<void (Processor&, int block)>;
    // Runs on the audio thread after each block; a text describes a failure, which is counted.
    using Check = std::function<juce::String (Processor&, int block)>;

    HostAudioThread (Processor& processor, HostPlayHead& playHead, Automation automate, Check afterBlock = {})
        : processor_ (processor), playHead_ (playHead), automate_ (std::move (automate)),
          afterBlock_ (std::move (afterBlock)), thread_ ([this] { run(); })
    {
    }

    ~HostAudioThread() { stop(); }

    void stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }

    int blocksDone() const { return blocksDone_.load(); }

    // Waits until the thread has processed `count` more blocks.
    void waitForBlocks (int count) const
    {
        const auto target = blocksDone() + count;
        while (running_ && blocksDone() < target)
            std::this_thread::yield();
    }

    std::atomic<int> failedChecks { 0 };
    juce::String firstFailure;

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; running_; ++block)
        {
            playHead_.setBpm (90.0 + (block % 61));   // a tempo ramp: another tempo every block
            automate_ (processor_, block);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.25f * std::sin (0.05f * (float) (block * blockSize + i)));

            {
                const juce::ScopedLock callbackLock (processor_.getCallbackLock());
                processor_.processBlock (buffer, midi);
            }

            if (afterBlock_ != nullptr)
            {
                const auto failure = afterBlock_ (processor_, block);
                if (failure.isNotEmpty() && failedChecks++ == 0)
                    firstFailure = failure;
            }

            blocksDone_.fetch_add (1);
        }
    }

    Processor& processor_;
    HostPlayHead& playHead_;
    Automation automate_;
    Check afterBlock_;
    std::atomic<bool> running_ { true };
    std::atomic<int> blocksDone_ { 0 };
    std::thread thread_;
};

//==============================================================================
// A host thread repeating one call until it is stopped.
class RepeatingThread
{
public:
    explicit RepeatingThread (std::function<void (int round)> call)
        : call_ (std::move (call)), thread_ ([this] { run(); })
    {
    }

    ~RepeatingThread() { stop(); }

    void stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }

    int rounds() const { return rounds_.load(); }

private:
    void run()
    {
        for (int round = 0; running_; ++round)
        {
            call_ (round);
            rounds_.fetch_add (1);
        }
    }

    std::function<void (int)> call_;
    std::atomic<bool> running_ { true };
    std::atomic<int> rounds_ { 0 };
    std::thread thread_;
};

// A host's worker thread that saves the state again and again and hands each save to `check`.
class HostSavingThread
{
public:
    HostSavingThread (Processor& processor, std::function<juce::String (const juce::MemoryBlock&)> check)
        : processor_ (processor), check_ (std::move (check))
    {
    }

    void stop() { thread_.stop(); }
    int saves() const { return thread_.rounds(); }

    std::atomic<int> badSaves { 0 };
    juce::String firstBadSave;

private:
    void save()
    {
        juce::MemoryBlock state;
        processor_.getStateInformation (state);
        const auto problem = check_ (state);
        if (problem.isNotEmpty() && badSaves++ == 0)
            firstBadSave = problem;
    }

    Processor& processor_;
    std::function<juce::String (const juce::MemoryBlock&)> check_;
    RepeatingThread thread_ { [this] (int) { save(); } };   // last: starts once the rest is built
};

//==============================================================================
// A host state whose programs, sets, values and preset paths are all its own ("/states/<seed>/
// program <p> A.twbnp" and so on), so that a save can tell which state it came from and whether it
// came from one state whole.
juce::MemoryBlock distinctState (int seed, int currentProgram, int activeSet);

// The document of a saved state with the one value that automation may move blanked: the
// automated parameter in the set that plays. Everything else is compared as text.
juce::String comparable (const juce::MemoryBlock& state, const juce::String& automatedName);

// The values a set or a preset document holds (its Value elements), as "name=text" lines.
juce::StringArray valueTexts (const juce::XmlElement& parent);
} // namespace HostThreads
