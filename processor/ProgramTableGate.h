#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

// Keeps single parameter writes into the program table from landing in the wrong program or set
// while the table is being rewritten (a state load, a program or A/B switch, a preset load).
//
// Any thread may write one value (host automation arrives on the audio thread) and must neither
// lock nor wait: it passes the gate, writes into the program and set that play, and leaves. The
// rewriting thread closes the gate, waits for writes already past it to finish, rewrites the
// table and the current program, and opens it again. A write from another thread that finds the
// gate closed is not made; its parameter is noted, and open() hands the notes to the rewriting
// thread, which brings those entries of the set that now plays up to date.
//
// close() and open() nest, and only one thread rewrites at a time: callers hold the processor's
// state lock around them.
class ProgramTableGate
{
public:
    // True when the calling thread may write parameter `index` now; it then calls leave() once
    // written. False when another thread is rewriting the table: the write is noted instead.
    bool tryEnter (int index) noexcept;
    void leave() noexcept;

    // By the rewriting thread.
    void close() noexcept;
    // Answers the parameters (one bit each) whose writes were kept out since the outermost
    // close(), once the outermost close() is matched; 0 for an inner one.
    std::uint32_t open() noexcept;

private:
    using ThreadID = juce::Thread::ThreadID;

    std::atomic<ThreadID> rewriter_ { nullptr };
    std::atomic<int> writersInside_ { 0 };
    std::atomic<std::uint32_t> keptOut_ { 0 };
    int depth_ = 0;   // only the rewriting thread touches it
};
