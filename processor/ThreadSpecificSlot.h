#pragma once

#include <pthread.h>

// A pointer each thread keeps for itself, in a POSIX thread-specific key: unlike a thread_local
// in a library loaded at run time, reading it never allocates, so the audio thread may read it.
// The key is made with the slot and deleted with it (a slot that lives as long as the library
// gives its key back when a host unloads the library). When no key can be made, every thread
// reads nullptr and stores are dropped: a key number that was never given to this slot belongs
// to someone else, and is never used.
class ThreadSpecificSlot
{
public:
    // pthread_key_create's signature; another can stand in for it in tests.
    using KeyMaker = int (*) (pthread_key_t*, void (*) (void*));

    explicit ThreadSpecificSlot (KeyMaker makeKey = pthread_key_create) noexcept;
    ~ThreadSpecificSlot();

    bool hasKey() const noexcept { return hasKey_; }

    // The calling thread's pointer (nullptr before it stores one, or without a key).
    void* get() const noexcept;
    // Stores the calling thread's pointer; without a key nothing is stored.
    void set (void* pointer) const noexcept;

    ThreadSpecificSlot (const ThreadSpecificSlot&) = delete;
    ThreadSpecificSlot& operator= (const ThreadSpecificSlot&) = delete;

private:
    pthread_key_t key_ {};
    bool hasKey_ = false;
};
