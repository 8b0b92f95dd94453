#include "AllocationCounterForProcessor.h"

#include <cstddef>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define WOBBLETON_SANITIZED_ALLOCATOR 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define WOBBLETON_SANITIZED_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && ! defined(WOBBLETON_SANITIZED_ALLOCATOR)

#include <cerrno>

namespace
{
    // Static thread-local storage of the program itself: reading it never allocates.
    thread_local long allocations = 0;
}

bool processor_allocation_counter::isCounting() noexcept { return true; }
long processor_allocation_counter::allocationsOnThisThread() noexcept { return allocations; }

// The program's own definitions of the C allocation functions take the place of the C library's
// for the whole process; they count and hand over to the library's allocator.
extern "C"
{
    void* __libc_malloc (std::size_t) noexcept;
    void* __libc_calloc (std::size_t, std::size_t) noexcept;
    void* __libc_realloc (void*, std::size_t) noexcept;
    void* __libc_memalign (std::size_t, std::size_t) noexcept;
    void __libc_free (void*) noexcept;

    void* malloc (std::size_t size) noexcept
    {
        ++allocations;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_realloc (memory, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        ++allocations;
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size) noexcept
    {
        ++allocations;
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* block = __libc_memalign (alignment, size);
        if (block == nullptr)
            return ENOMEM;
        *memory = block;
        return 0;
    }

    void free (void* memory) noexcept
    {
        __libc_free (memory);
    }
}

#else

bool processor_allocation_counter::isCounting() noexcept { return false; }
long processor_allocation_counter::allocationsOnThisThread() noexcept { return 0; }

#endif
