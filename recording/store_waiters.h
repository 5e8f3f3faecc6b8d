#pragma once

#include <atomic>
#include <mutex>

namespace Dravlin {

// The threads waiting for the take store's lock. The audio thread only ever tries that
// lock, and while anyone waits it does not even try: blocks that come back to back would
// otherwise keep the lock taken nearly all the time and starve whoever waits (the storage
// keeper, a reader). What the audio thread records meanwhile waits in its queue.
class StoreWaiters
{
public:
    // Counts the constructing thread among the waiters for as long as it lives.
    class Waiting
    {
    public:
        explicit Waiting(StoreWaiters* waiters)
        : waiters(waiters)
        {
            if (waiters)
                waiters->count.fetch_add(1, std::memory_order_relaxed);
        }
        ~Waiting()
        {
            if (waiters)
                waiters->count.fetch_sub(1, std::memory_order_relaxed);
        }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        StoreWaiters* waiters;
    };

    // Any thread but the audio thread: takes the lock, counted among the waiters until then.
    void lock(std::unique_lock<std::mutex>& lock)
    {
        Waiting counted(this);
        lock.lock();
    }

    // Audio thread: a hint, read without ordering; the lock itself keeps the store safe.
    bool any() const noexcept { return count.load(std::memory_order_relaxed) != 0; }

private:
    std::atomic<int> count{0};
};

}  // namespace Dravlin
