#include "ui/tasks/tasks.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Ui::Tasks {

namespace {

// What a queue's workers share with it. A worker left running when the queue stops keeps
// this alive, so it never touches a queue that went away.
struct State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    size_t idleWorkers = 0;
    size_t unfinished = 0;
    bool stopping = false;
};

void work(std::shared_ptr<State> state, std::shared_ptr<bool> busy)
{
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;)
    {
        ++state->idleWorkers;
        state->wake.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
        --state->idleWorkers;
        if (state->tasks.empty())
            return;
        std::function<void()> task = std::move(state->tasks.front());
        state->tasks.pop_front();
        *busy = true;
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        *busy = false;
        if (--state->unfinished == 0)
            state->done.notify_all();
    }
}

}  // namespace

class Queue
{
public:
    explicit Queue(bool background)
    : background(background)
    , state(std::make_shared<State>())
    {
    }
    ~Queue() { stopWorkers(true); }

    void post(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->tasks.push_back(std::move(task));
        if (!background)
            return;
        ++state->unfinished;
        if (state->idleWorkers == 0 && workers.size() < kMaxWorkers)
        {
            auto busy = std::make_shared<bool>(false);
            workers.push_back({std::thread(work, state, busy), busy});
        }
        state->wake.notify_one();
    }

    size_t runAll()
    {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            batch.swap(state->tasks);
        }
        for (auto& task : batch)
            task();
        return batch.size();
    }

    size_t pending()
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->tasks.size();
    }

    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->done.wait(lock, [this] { return state->unfinished == 0; });
    }

    bool stopWorkers(bool wait)
    {
        std::vector<Worker> ending;
        bool allEnded = true;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (!wait && !state->tasks.empty())
            {
                // Tasks that never started are dropped rather than waited for.
                state->unfinished -= state->tasks.size();
                state->tasks.clear();
                if (state->unfinished == 0)
                    state->done.notify_all();
            }
            state->stopping = true;
            ending.swap(workers);
            state->wake.notify_all();
            for (Worker& worker : ending)
            {
                if (!wait && *worker.busy)
                {
                    worker.thread.detach();
                    allEnded = false;
                }
            }
        }
        for (Worker& worker : ending)
        {
            if (worker.thread.joinable())
                worker.thread.join();
        }
        if (allEnded)
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->stopping = false;
        }
        else
        {
            // Detached workers still hold the old state; later posts start afresh.
            state = std::make_shared<State>();
        }
        return allEnded;
    }

private:
    static constexpr size_t kMaxWorkers = 4;

    struct Worker
    {
        std::thread thread;
        std::shared_ptr<bool> busy;  // under the state's mutex
    };

    const bool background;
    std::shared_ptr<State> state;
    std::vector<Worker> workers;
};

Queue& mainQueue()
{
    static Queue queue(false);
    return queue;
}

Queue& backgroundQueue()
{
    static Queue queue(true);
    return queue;
}

void schedule(Queue& queue, std::function<void()> task)
{
    if (task)
        queue.post(std::move(task));
}

size_t runMainQueue()
{
    return mainQueue().runAll();
}

size_t pendingMainTasks()
{
    return mainQueue().pending();
}

void waitForBackgroundTasks()
{
    backgroundQueue().waitIdle();
}

void stopBackgroundQueue()
{
    backgroundQueue().stopWorkers(true);
}

bool stopBackgroundQueueWithoutWaiting()
{
    return backgroundQueue().stopWorkers(false);
}

}  // namespace Ui::Tasks
