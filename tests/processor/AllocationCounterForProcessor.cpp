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
#include <pthread.h>

namespace
{
    // Static thread-local storage of the program itself: reading it never allocates.
    thread_local long allocations = 0;
    thread_local long locks = 0;
}

bool processor_allocation_counter::isCounting() noexcept { return true; }
long processor_allocation_counter::allocationsOnThisThread() noexcept { return allocations; }
long processor_allocation_counter::locksOnThisThread() noexcept { return locks; }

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

#if defined(__x86_64__)
    // The same for the lock functions: the program's definitions count and hand over to the C
    // library's own entry points, which it exports (under their old version) by second names.
    int libcMutexLock (pthread_mutex_t*) noexcept;
    int libcMutexTrylock (pthread_mutex_t*) noexcept;
    int libcRwlockRdlock (pthread_rwlock_t*) noexcept;
    int libcRwlockWrlock (pthread_rwlock_t*) noexcept;
    __asm__ (".symver libcMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
    __asm__ (".symver libcMutexTrylock, __pthread_mutex_trylock@GLIBC_2.2.5");
    __asm__ (".symver libcRwlockRdlock, __pthread_rwlock_rdlock@GLIBC_2.2.5");
    __asm__ (".symver libcRwlockWrlock, __pthread_rwlock_wrlock@GLIBC_2.2.5");

    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        ++locks;
        return libcMutexLock (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
    {
        ++locks;
        return libcMutexTrylock (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
    {
        ++locks;
        return libcRwlockRdlock (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
    {
        ++locks;
        return libcRwlockWrlock (lock);
    }
#endif
}

#else

bool processor_allocation_counter::isCounting() noexcept { return false; }
long processor_allocation_counter::allocationsOnThisThread() noexcept { return 0; }
long processor_allocation_counter::locksOnThisThread() noexcept { return 0; }

#endif
