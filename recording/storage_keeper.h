#pragma once

#include "recording/pending_events.h"
#include "recording/store_waiters.h"
#include "recording/take_store.h"
#include "recording/wake_signal.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>

namespace Dravlin {

// A thread that keeps the take store's reserve filled and frees the takes that drop out, so
// that the audio thread neither allocates nor frees the storage of its takes. It touches the
// store only while holding the processor's store lock, which the audio thread merely tries,
// and runs from start to stop, which follow the processor's active state. It also keeps
// segments on offer for the queue where events wait while the store is busy; that needs
// no lock, so the queue can grow while a reader holds the store.
class StorageKeeper
{
public:
    // Index slots kept free ahead of the current take's growth: chunks it can take from the
    // reserve before its index has to grow.
    static constexpr size_t kIndexSlack = 8;
    // Index slots of the storage prepared for a new take (some 65 000 events).
    static constexpr size_t kFirstChunkSlots = 16;
    // Waiting for the store lock: tries in a row for so long, then a pause, and again.
    static constexpr auto kSpinTime = std::chrono::microseconds(100);
    static constexpr auto kRetryPause = std::chrono::microseconds(200);

    // The queue and the waiters, when given, must outlive the keeper. The keeper counts
    // itself among the waiters while it waits for the store lock.
    StorageKeeper(TakeStore& store, std::mutex& storeMutex, PendingEvents* queue = nullptr,
                  StoreWaiters* waiters = nullptr);
    StorageKeeper(const StorageKeeper&) = delete;
    StorageKeeper& operator=(const StorageKeeper&) = delete;
    ~StorageKeeper();  // stops

    // UI thread, while processing is off. Fills the reserve before it returns. False when no
    // thread could be started: the store then goes on allocating and freeing for itself.
    bool start();
    // UI thread, while processing is off. Waits for the thread to end, then frees whatever
    // dropped out meanwhile; the reserve keeps what it holds.
    void stop();
    bool running() const noexcept { return active.load(std::memory_order_acquire); }

    // Any thread, never blocks: the reserve or the queue's offer wants looking at.
    void wake() noexcept { signal.post(); }

private:
    // The keeper's thread.
    void run();
    // Keeper thread, and the UI thread in start. One round: tops up the queue's offer,
    // frees what was retired, refills the reserve and makes room in the index of the
    // current take.
    void service();
    void offerSegments();
    void lockStore(std::unique_lock<std::mutex>& lock);
    // UI thread: back to the store looking after itself.
    void releaseHere();

    TakeStore& store;
    std::mutex& storeMutex;
    PendingEvents* queue;
    StoreWaiters* waiters;
    WakeSignal signal;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> active{false};
};

}  // namespace Dravlin
