// The task queues: posted from any thread, run on the UI thread in order, or on workers.

#include "ui/tasks/tasks.h"

#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Ui::Testing {
namespace {

TEST(MainQueue, RunsWhatWasPostedInOrderWhenPumped)
{
    Tasks::runMainQueue();
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i)
        Tasks::schedule(Tasks::mainQueue(), [&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty()) << "nothing runs until the UI thread pumps";
    EXPECT_EQ(Tasks::pendingMainTasks(), 5u);
    // A task posted while the queue runs waits for the next pump.
    Tasks::schedule(Tasks::mainQueue(),
                    [&ran] { Tasks::schedule(Tasks::mainQueue(), [&ran] { ran.push_back(99); }); });
    EXPECT_EQ(Tasks::runMainQueue(), 6u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Tasks::runMainQueue(), 1u);
    EXPECT_EQ(ran.back(), 99);
    Tasks::schedule(Tasks::mainQueue(), nullptr);
    EXPECT_EQ(Tasks::pendingMainTasks(), 0u) << "an empty task is not queued";
}

TEST(MainQueue, PostsFromManyThreadsWhileTheUiThreadPumps)
{
    Tasks::runMainQueue();
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    std::atomic<int> posted{0};
    int ran = 0;  // UI thread only
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
    {
        posters.emplace_back([&] {
            for (int i = 0; i < kPosts; ++i)
            {
                Tasks::schedule(Tasks::mainQueue(), [&ran] { ++ran; });
                ++posted;
            }
        });
    }
    while (posted.load() < kThreads * kPosts)
        Tasks::runMainQueue();
    for (auto& poster : posters)
        poster.join();
    Tasks::runMainQueue();
    EXPECT_EQ(ran, kThreads * kPosts);
}

TEST(BackgroundQueue, RunsSeveralTasksAtOnce)
{
    // Two tasks that each wait for the other: they finish only when they run side by side.
    std::mutex mutex;
    std::condition_variable cv;
    int arrived = 0;
    std::atomic<int> finished{0};
    for (int i = 0; i < 2; ++i)
    {
        Tasks::schedule(Tasks::backgroundQueue(), [&] {
            std::unique_lock<std::mutex> lock(mutex);
            ++arrived;
            cv.notify_all();
            if (cv.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == 2; }))
                ++finished;
        });
    }
    Tasks::waitForBackgroundTasks();
    EXPECT_EQ(finished.load(), 2);
}

TEST(BackgroundQueue, StopsAndStartsAgain)
{
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i)
        Tasks::schedule(Tasks::backgroundQueue(), [&ran] { ++ran; });
    Tasks::stopBackgroundQueue();
    EXPECT_EQ(ran.load(), 20) << "stopping lets every posted task finish";
    Tasks::schedule(Tasks::backgroundQueue(), [&ran] { ++ran; });
    Tasks::waitForBackgroundTasks();
    EXPECT_EQ(ran.load(), 21);
    Tasks::stopBackgroundQueue();
}

TEST(BackgroundQueue, StoppingWithoutWaitingLeavesABusyTaskToFinishAlone)
{
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false, release = false;
    std::atomic<bool> finished{false};
    std::atomic<int> neverStarted{0};
    Tasks::schedule(Tasks::backgroundQueue(), [&] {
        std::unique_lock<std::mutex> lock(mutex);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        finished = true;
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return started; });
    }
    for (int i = 0; i < 8; ++i)
        Tasks::schedule(Tasks::backgroundQueue(), [&neverStarted] { ++neverStarted; });

    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(Tasks::stopBackgroundQueueWithoutWaiting()) << "one worker was busy";
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2))
        << "and nobody waited for it";
    EXPECT_FALSE(finished.load());

    // The queue works again at once, on new workers.
    std::atomic<bool> later{false};
    Tasks::schedule(Tasks::backgroundQueue(), [&later] { later = true; });
    Tasks::waitForBackgroundTasks();
    EXPECT_TRUE(later.load());

    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(Dravlin::Testing::waitUntil([&] { return finished.load(); }))
        << "the busy task never finished";
    EXPECT_LE(neverStarted.load(), 8);
    EXPECT_TRUE(Tasks::stopBackgroundQueueWithoutWaiting()) << "nothing busy now";
}

}  // namespace
}  // namespace Ui::Testing
