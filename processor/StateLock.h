#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The processor's state lock: recursive, and it knows whether the calling thread holds it. Host
// notifications must be sent only once the lock is let go (a host may take a lock of its own when
// it hears of a change, which its saving thread holds while it waits for this one), and asking
// tells, on any thread, whether a call comes from under it.
class StateLock
{
public:
    void enter() const noexcept;
    void exit() const noexcept;

    // Whether the calling thread holds the lock (any thread may ask).
    bool isHeldByCurrentThread() const noexcept;

    // By the holder: whether its next exit() lets the lock go.
    bool isOutermostHold() const noexcept { return depth_ == 1; }

private:
    juce::CriticalSection lock_;
    // Set by the holder after it takes the lock and cleared before it lets go, so that a thread
    // reads its own id here exactly while it holds the lock.
    mutable std::atomic<juce::Thread::ThreadID> holder_ { nullptr };
    mutable int depth_ = 0;   // only the holder touches it
};
