#include "processor/ThreadSpecificSlot.h"

ThreadSpecificSlot::ThreadSpecificSlot (KeyMaker makeKey) noexcept
{
    // Threads only ever store pointers to their own stack here: nothing to free at their exit.
    pthread_key_t made {};
    if (makeKey (&made, nullptr) == 0)
    {
        key_ = made;
        hasKey_ = true;
    }
}

ThreadSpecificSlot::~ThreadSpecificSlot()
{
    if (hasKey_)
        pthread_key_delete (key_);
}

void* ThreadSpecificSlot::get() const noexcept
{
    return hasKey_ ? pthread_getspecific (key_) : nullptr;
}

void ThreadSpecificSlot::set (void* pointer) const noexcept
{
    if (hasKey_)
        pthread_setspecific (key_, pointer);
}
