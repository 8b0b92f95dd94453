/*
 * Puts a wrapper between the library and pthread_create, so that each library thread carries a
 * shared end flag. The flag is set when the thread's routine returns or unwinds. A thread-local
 * pointer names the innermost live watch on the creating thread, and only that watch records the
 * flags. Watches nest: each one restores the watch before it when destroyed.
 */
#include "standalone/jack/JackThreadWatch.h"

#include <pthread.h>

namespace Tavlen
{
namespace
{
thread_local JackThreadWatch* currentWatch = nullptr;

struct ThreadStart
{
    void* (*routine) (void*);
    void* argument;
    std::shared_ptr<std::atomic<bool>> ended;
};

// Also when the library kills the thread or it ends itself with pthread_exit: both unwind it.
struct MarkEndedOnExit
{
    std::shared_ptr<std::atomic<bool>> ended;
    ~MarkEndedOnExit() { *ended = true; }
};

void* runLibraryThread (void* startPointer)
{
    std::unique_ptr<ThreadStart> start (static_cast<ThreadStart*> (startPointer));
    const MarkEndedOnExit markEnded { start->ended };
    return start->routine (start->argument);
}
} // namespace

struct JackThreadWatchAccess
{
    static int createLibraryThread (pthread_t* thread, const pthread_attr_t* attributes, void* (*routine) (void*), void* argument)
    {
        auto ended = std::make_shared<std::atomic<bool>> (false);
        auto start = std::make_unique<ThreadStart> (ThreadStart { routine, argument, ended });

        // The new thread owns the start record and frees it. It is released only once creation
        // succeeds; on failure the unique_ptr frees it here.
        const auto result = ::pthread_create (thread, attributes, runLibraryThread, start.get());

        if (result == 0)
        {
            start.release();

            // Threads made outside any watch still get an end flag, but nobody records it.
            if (currentWatch != nullptr)
                currentWatch->made.push_back (ended);
        }

        return result;
    }
};

void JackThreadWatch::install (const JackLibrary& library)
{
    library.setThreadCreator (JackThreadWatchAccess::createLibraryThread);
}

JackThreadWatch::JackThreadWatch() : outer (currentWatch)
{
    currentWatch = this;
}

JackThreadWatch::~JackThreadWatch()
{
    currentWatch = outer;
}
} // namespace Tavlen
