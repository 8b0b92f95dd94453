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
