#pragma once

// Counts the heap allocations and the locks made on the calling thread in the plug-in test program: every call
// of malloc, calloc, realloc and the aligned forms, and so every operator new of the standard
// library and every buffer of the framework. (The engine tests count with an operator new of their
// own; each test program has exactly one such counter.)
namespace processor_allocation_counter
{
    // False where the counter is not built: sanitized builds, whose allocator must stay in place,
    // and C libraries other than glibc.
    bool isCounting() noexcept;
    long allocationsOnThisThread() noexcept;
    // Locks taken on the calling thread: pthread mutex locks and try-locks and read-write locks,
    // which every std::mutex and juce::CriticalSection goes through. Counted where allocations are,
    // on x86-64 (0 elsewhere).
    long locksOnThisThread() noexcept;
}
