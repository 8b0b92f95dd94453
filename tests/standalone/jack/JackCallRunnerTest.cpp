// The thread that runs the JACK library's blocking calls: calls run one after the other, a caller
// waits for its call only so long, and a call it gave up on holds back later calls that want an
// answer (refused at once) until it returns, after which what it did late is undone.
#include "standalone/jack/JackCallRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

using Tavlen::JackCallRunner;
using namespace std::chrono_literals;

namespace
{
// A call that does not return until the test lets it.
class Gate
{
public:
    void wait()
    {
        std::unique_lock<std::mutex> lock (mutex);
        opened.wait (lock, [this] { return isOpen; });
    }

    void open()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        isOpen = true;
        opened.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};
} // namespace

TEST (JackCallRunner, RunsCallsInTheOrderTheyCameAndTheCallerSeesWhatTheyDid)
{
    auto& runner = JackCallRunner::get();
    auto order = std::make_shared<std::vector<int>>();

    runner.post ([order] { order->push_back (1); });
    runner.post ([order] { order->push_back (2); });
    EXPECT_EQ (runner.run ([order] { order->push_back (3); }, 60s), JackCallRunner::Outcome::done);

    EXPECT_EQ (*order, (std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE (runner.waitUntilIdle (60s));
    EXPECT_FALSE (runner.isStuck());
}

TEST (JackCallRunner, ACallGivenUpOnHoldsBackLaterCallsUntilItReturnsAndWhatItDidLateIsUndone)
{
    auto& runner = JackCallRunner::get();
    auto gate = std::make_shared<Gate>();
    auto undone = std::make_shared<std::atomic<bool>> (false);
    auto laterCallRan = std::make_shared<std::atomic<bool>> (false);

    // The gate stays shut for as long as the test likes: it outlasts any limit.
    EXPECT_EQ (runner.run ([gate] { gate->wait(); }, 50ms, [undone] { *undone = true; }), JackCallRunner::Outcome::timedOut);
    EXPECT_TRUE (runner.isStuck());

    // Refused before it is queued: it never runs, even once the stuck call returns.
    EXPECT_EQ (runner.run ([laterCallRan] { *laterCallRan = true; }, 60s), JackCallRunner::Outcome::refused);
    EXPECT_FALSE (runner.waitUntilIdle (0ms));
    EXPECT_FALSE (*undone);

    gate->open();
    ASSERT_TRUE (runner.waitUntilIdle (60s));
    EXPECT_TRUE (*undone);
    EXPECT_FALSE (*laterCallRan);
    EXPECT_FALSE (runner.isStuck());

    EXPECT_EQ (runner.run ([laterCallRan] { *laterCallRan = true; }, 60s), JackCallRunner::Outcome::done);
    EXPECT_TRUE (*laterCallRan);
}

TEST (JackCallRunner, ACallPostedBehindAStuckOneRunsOnceItReturns)
{
    auto& runner = JackCallRunner::get();
    auto gate = std::make_shared<Gate>();
    auto posted = std::make_shared<std::atomic<bool>> (false);

    runner.post ([gate] { gate->wait(); });
    runner.post ([posted] { *posted = true; });

    // Nobody gave up on a posted call: later calls are still queued and waited for.
    EXPECT_FALSE (runner.isStuck());
    EXPECT_FALSE (runner.waitUntilIdle (10ms));
    EXPECT_FALSE (*posted);

    gate->open();
    EXPECT_TRUE (runner.waitUntilIdle (60s));
    EXPECT_TRUE (*posted);
}
