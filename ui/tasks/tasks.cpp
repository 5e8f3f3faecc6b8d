#include "ui/tasks/tasks.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Ui::Tasks {

class Queue
{
public:
    explicit Queue(bool background)
    : background(background)
    {
    }
    ~Queue() { stopWorkers(); }

    void post(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(mutex);
        tasks.push_back(std::move(task));
        if (background)
        {
            ++unfinished;
            if (idleWorkers == 0 && workers.size() < kMaxWorkers)
                workers.emplace_back([this] { work(); });
            wake.notify_one();
        }
    }

    size_t runAll()
    {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            batch.swap(tasks);
        }
        for (auto& task : batch)
            task();
        return batch.size();
    }

    size_t pending()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return tasks.size();
    }

    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return unfinished == 0; });
    }

    void stopWorkers()
    {
        std::vector<std::thread> ending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            ending.swap(workers);
            wake.notify_all();
        }
        for (auto& worker : ending)
            worker.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }

private:
    static constexpr size_t kMaxWorkers = 4;

    void work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;)
        {
            ++idleWorkers;
            wake.wait(lock, [this] { return stopping || !tasks.empty(); });
            --idleWorkers;
            if (tasks.empty())
                return;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            if (--unfinished == 0)
                done.notify_all();
        }
    }

    const bool background;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    std::vector<std::thread> workers;
    size_t idleWorkers = 0;
    size_t unfinished = 0;
    bool stopping = false;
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
    backgroundQueue().stopWorkers();
}

}  // namespace Ui::Tasks
