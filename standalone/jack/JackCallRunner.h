#pragma once

// Runs the JACK library's calls that can block (opening and closing clients, activating,
// deactivating, connecting) one after another on a thread of its own, so that the message thread
// waits for each only so long. While a server shuts down, the library may wait for it for seconds,
// or for ever: a call the message thread gave up on keeps this thread, and later calls that want
// an answer are refused at once until it returns, so the window never freezes.
//
// The runner lives until the process ends (a call it runs may never return). A call must own,
// by value or shared ownership, everything it touches: it may run, and finish, after its caller
// has given up waiting.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Tavlen
{
class JackCallRunner
{
public:
    static JackCallRunner& get();

    enum class Outcome
    {
        done,      // the call ran and returned in time
        timedOut,  // it did not return in time; it goes on and undoIfLate follows it
        refused    // an earlier call given up on still runs: not even started
    };

    // Runs call after the calls queued before it and waits for it at most `limit`. When it
    // returns later than that, undoIfLate runs right after it on the runner's thread (to close a
    // client that nobody will use, say).
    Outcome run (std::function<void()> call, std::chrono::milliseconds limit, std::function<void()> undoIfLate = {});

    // Queues a call that nobody waits for (closing a client), after those queued before it.
    void post (std::function<void()> call);

    // Waits at most `limit` until every queued call has returned; false when one has not.
    bool waitUntilIdle (std::chrono::milliseconds limit);

    // As the program ends: closes the program's JACK client, if one was ever opened, and waits at
    // most `limit` for that and every call queued before; false when one has not returned.
    static bool closeTheProgramsClient (std::chrono::milliseconds limit);

    // True while a call given up on has not returned.
    bool isStuck() const;

private:
    JackCallRunner();

    struct Waiter;
    struct Job
    {
        std::function<void()> call;
        std::function<void()> undoIfLate;
        std::shared_ptr<Waiter> waiter;  // null for a posted call
    };

    void runJobs();

    mutable std::mutex mutex;
    std::condition_variable jobQueued, jobFinished;
    std::deque<Job> queue;
    bool running = false;   // a job is being run
    int lateJobs = 0;       // jobs given up on that have not returned
};
} // namespace Tavlen
