#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local long allocations = 0;
}

long allocation_counter::allocationsOnThisThread() noexcept
{
    return allocations;
}

// ThreadSanitizer brings allocation functions of its own, which must stay: in that build nothing is
// counted, and the test that counts is left out of it (tests/CMakeLists.txt).
#if defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define WOBBLETON_KEEP_SANITIZER_ALLOCATOR 1
 #endif
#endif

#ifndef WOBBLETON_KEEP_SANITIZER_ALLOCATOR
// Replacements of the global allocation functions: plain malloc and free, plus a count. The array
// forms and the nothrow forms of the standard library call these.
void* operator new (std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc (size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
#endif
