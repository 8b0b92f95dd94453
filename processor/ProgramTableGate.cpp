#include "processor/ProgramTableGate.h"

#include <thread>

// The writer announces itself before it looks at the gate, and the rewriter closes the gate
// before it counts the writers (both sequentially consistent): either the writer sees the gate
// closed, or the rewriter sees the writer inside and waits for it.

bool ProgramTableGate::tryEnter (int index) noexcept
{
    writersInside_.fetch_add (1, std::memory_order_seq_cst);
    const auto rewriter = rewriter_.load (std::memory_order_seq_cst);

    if (rewriter == nullptr || rewriter == juce::Thread::getCurrentThreadId())
        return true;

    // Noted before leaving, so that open(), which waits for the writers inside, finds it.
    keptOut_.fetch_or (std::uint32_t { 1 } << index, std::memory_order_relaxed);
    leave();
    return false;
}

void ProgramTableGate::leave() noexcept
{
    writersInside_.fetch_sub (1, std::memory_order_release);
}

void ProgramTableGate::close() noexcept
{
    if (depth_++ > 0)
        return;

    rewriter_.store (juce::Thread::getCurrentThreadId(), std::memory_order_seq_cst);

    // Writes under way finish in a few instructions; a writer preempted inside is waited for.
    while (writersInside_.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

std::uint32_t ProgramTableGate::open() noexcept
{
    jassert (depth_ > 0);
    if (--depth_ > 0)
        return 0;

    rewriter_.store (nullptr, std::memory_order_seq_cst);

    // A writer that found the gate closed notes its parameter before it leaves.
    while (writersInside_.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();

    return keptOut_.exchange (0, std::memory_order_acquire);
}
