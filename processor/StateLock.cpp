#include "processor/StateLock.h"

void StateLock::enter() const noexcept
{
    lock_.enter();
    if (depth_++ == 0)
        holder_.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

void StateLock::exit() const noexcept
{
    if (--depth_ == 0)
        holder_.store (nullptr, std::memory_order_relaxed);
    lock_.exit();
}

// Only the thread itself stores its own id, so a relaxed reading on it sees its own last store.
bool StateLock::isHeldByCurrentThread() const noexcept
{
    return holder_.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}
