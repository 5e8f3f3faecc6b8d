#include "recording/storage_keeper.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Dravlin {

StorageKeeper::StorageKeeper(TakeStore& store_, std::mutex& storeMutex_, PendingEvents* queue_,
                             StoreWaiters* waiters_)
: store(store_)
, storeMutex(storeMutex_)
, queue(queue_)
, waiters(waiters_)
{
}

StorageKeeper::~StorageKeeper()
{
    stop();
}

bool StorageKeeper::start()
{
    if (running())
        return true;
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        store.setReleaseElsewhere(true);
    }
    try
    {
        stopping.store(false);
        service();
        thread = std::thread([this] { run(); });
    }
    catch (...)
    {
        releaseHere();
        return false;
    }
    active.store(true, std::memory_order_release);
    return true;
}

void StorageKeeper::stop()
{
    if (!thread.joinable())
        return;
    stopping.store(true);
    signal.post();
    thread.join();
    active.store(false, std::memory_order_release);
    releaseHere();
}

void StorageKeeper::releaseHere()
{
    TakeEvents::Storage* retired = nullptr;
    {
        std::lock_guard<std::mutex> lock(storeMutex);
        store.setReleaseElsewhere(false);
        retired = store.reserve().takeRetired();
    }
    StorageReserve::freeRetired(retired);
}

void StorageKeeper::run()
{
    for (;;)
    {
        signal.wait();
        if (stopping.load())
            return;
        try
        {
            service();
        }
        catch (...)
        {
            // Out of memory: the reserve stays short and the store allocates for itself.
        }
    }
}

void StorageKeeper::lockStore(std::unique_lock<std::mutex>& lock)
{
    if (lock.try_lock())
        return;
    // Someone holds the store, perhaps for long, and the audio thread's queue grows
    // meanwhile: keep segments on offer while waiting, which a thread asleep on the lock
    // could not. Counted among the waiters, so that the audio thread lets this one in.
    // The audio thread lets go within a phase of a block, and a reader within a slice, so
    // the lock usually comes after a few tries in a row; only a long hold makes this
    // thread sleep between rounds of tries. It counts as waiting only while it tries, so
    // that the audio thread does not leave the store alone for a thread that sleeps.
    for (;;)
    {
        {
            StoreWaiters::Waiting counted(waiters);
            const auto spinUntil = std::chrono::steady_clock::now() + kSpinTime;
            do
            {
                if (lock.try_lock())
                    return;
                offerSegments();
                std::this_thread::yield();
            } while (std::chrono::steady_clock::now() < spinUntil);
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

void StorageKeeper::offerSegments()
{
    if (queue && queue->wantsOffer())
        queue->offer(PendingEvents::newSegments(PendingEvents::kOfferedSegments));
}

void StorageKeeper::service()
{
    // First, and without the store lock: a reader may be holding the store right now,
    // which is when the queue grows.
    offerSegments();

    TakeEvents::Storage* retired = nullptr;
    size_t chunksWanted = 0;
    size_t storagesWanted = 0;
    size_t byteBlocksWanted = 0;
    {
        std::unique_lock<std::mutex> lock(storeMutex, std::defer_lock);
        lockStore(lock);
        StorageReserve& reserve = store.reserve();
        retired = reserve.takeRetired();
        chunksWanted = reserve.chunkRoom();
        storagesWanted = reserve.storageRoom();
        byteBlocksWanted = reserve.byteBlockRoom();
        // The index holds one pointer per chunk, so growing it under the lock copies little;
        // doubling keeps that rare. Summaries, which the audio thread reads without the
        // lock, never look at the index.
        if (store.getSlotCount() > 0)
        {
            TakeEvents& current = store.take(0).events;
            if (current.hasStorage() && current.freeChunkSlots() < kIndexSlack)
                current.reserveChunkSlots(std::max(kIndexSlack, current.chunkCount()));
        }
    }
    StorageReserve::freeRetired(retired);

    // Prepared without the lock. A chunk's pages are touched here so that the audio thread
    // does not take the page faults when it fills them.
    std::unique_ptr<TakeEvents::Chunk> chunks[StorageReserve::kChunks];
    std::unique_ptr<TakeEvents::Storage> storages[StorageReserve::kStorages];
    std::unique_ptr<TakeEvents::ByteBlock> byteBlocks[StorageReserve::kByteBlocks];
    for (size_t i = 0; i < chunksWanted; ++i)
    {
        chunks[i].reset(TakeEvents::newChunk());
        std::memset(chunks[i]->bytes, 0, sizeof chunks[i]->bytes);
    }
    for (size_t i = 0; i < storagesWanted; ++i)
        storages[i].reset(TakeEvents::newStorage(kFirstChunkSlots));
    for (size_t i = 0; i < byteBlocksWanted; ++i)
    {
        byteBlocks[i].reset(TakeEvents::newByteBlock());
        std::memset(byteBlocks[i]->bytes, 0, sizeof byteBlocks[i]->bytes);
    }
    if (chunksWanted != 0 || storagesWanted != 0 || byteBlocksWanted != 0)
    {
        std::unique_lock<std::mutex> lock(storeMutex, std::defer_lock);
        lockStore(lock);
        StorageReserve& reserve = store.reserve();
        for (auto& chunk : chunks)
            if (chunk && reserve.addChunk(chunk.get()))
                chunk.release();
        for (auto& storage : storages)
            if (storage && reserve.addStorage(storage.get()))
                storage.release();
        for (auto& block : byteBlocks)
            if (block && reserve.addByteBlock(block.get()))
                block.release();
    }
}

}  // namespace Dravlin
