/*
 * Runs queued jobs in order on one detached worker thread, with every piece of shared state under
 * a single mutex. run queues a job with a Waiter and waits on it up to the limit. When the limit
 * passes, run marks the waiter givenUp and counts a late job; while any late job is still running,
 * later run calls are refused without being queued. post queues jobs that have no waiter. After
 * each call the worker either wakes the waiter or, for a given-up job, runs undoIfLate; it then
 * drops the job outside the lock and signals jobFinished, which waitUntilIdle waits on.
 */
#include "standalone/jack/JackCallRunner.h"

#include "standalone/jack/JackClientSession.h"

#include <atomic>
#include <thread>

namespace Tavlen
{
// Between one caller and the runner: whichever comes second learns what the other did.
struct JackCallRunner::Waiter
{
    // Both flags are read and written only under the runner's mutex.
    bool finished = false;
    bool givenUp = false;
    std::condition_variable changed;
};

namespace
{
// Set by get(), so closeTheProgramsClient can find the runner without creating one.
std::atomic<JackCallRunner*> programRunner { nullptr };
}

JackCallRunner& JackCallRunner::get()
{
    static auto* const runner = new JackCallRunner();  // never deleted: its thread may never return
    programRunner = runner;
    return *runner;
}

bool JackCallRunner::closeTheProgramsClient (std::chrono::milliseconds limit)
{
    auto* runner = programRunner.load();

    // With no runner yet, get() was never called and nothing was queued.
    if (runner == nullptr)
        return true;

    runner->post (JackClientSession::closeProgramClient);
    // The close runs after every call queued before it, so this waits for those calls too.
    return runner->waitUntilIdle (limit);
}

JackCallRunner::JackCallRunner()
{
    // Detached: a call stuck in the library must not keep the process from ending.
    std::thread ([this] { runJobs(); }).detach();
}

JackCallRunner::Outcome JackCallRunner::run (std::function<void()> call, std::chrono::milliseconds limit,
                                             std::function<void()> undoIfLate)
{
    auto waiter = std::make_shared<Waiter>();
    std::unique_lock<std::mutex> lock (mutex);

    // Refusing before queueing keeps a stuck thread from gathering waited-for calls; post() still
    // queues.
    if (lateJobs > 0)
        return Outcome::refused;

    queue.push_back ({ std::move (call), std::move (undoIfLate), waiter });
    jobQueued.notify_one();

    // wait_for releases the mutex while it waits and returns true only if the job finished before
    // the limit.
    if (waiter->changed.wait_for (lock, limit, [&] { return waiter->finished; }))
        return Outcome::done;

    // This is set under the lock, so the worker sees either finished first (and run returned done)
    // or givenUp.
    waiter->givenUp = true;
    ++lateJobs;
    return Outcome::timedOut;
}

void JackCallRunner::post (std::function<void()> call)
{
    const std::lock_guard<std::mutex> lock (mutex);
    queue.push_back ({ std::move (call), {}, nullptr });
    jobQueued.notify_one();
}

bool JackCallRunner::waitUntilIdle (std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock (mutex);
    return jobFinished.wait_for (lock, limit, [this] { return queue.empty() && ! running; });
}

bool JackCallRunner::isStuck() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return lateJobs > 0;
}

void JackCallRunner::runJobs()
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        jobQueued.wait (lock, [this] { return ! queue.empty(); });
        auto job = std::move (queue.front());
        queue.pop_front();
        // Set before unlocking, so waitUntilIdle cannot see an empty queue and call the runner
        // idle while a call is running.
        running = true;

        // Unlocked during the call, so run and post don't block behind a stuck call.
        lock.unlock();
        job.call();
        lock.lock();

        const bool late = job.waiter != nullptr && job.waiter->givenUp;

        if (job.waiter != nullptr && ! late)
        {
            job.waiter->finished = true;
            job.waiter->changed.notify_all();
        }

        // What the calls hold (a client's state, say) is let go of outside the lock.
        lock.unlock();
        if (late && job.undoIfLate)
            job.undoIfLate();
        // Resetting the job releases its captured shared state, such as sessions and ports,
        // outside the lock.
        job = {};
        lock.lock();

        // The count drops only after the undo, so run keeps refusing until the undo has finished.
        if (late)
            --lateJobs;

        running = false;
        jobFinished.notify_all();
    }
}
} // namespace Tavlen
