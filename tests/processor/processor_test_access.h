#pragma once

// What the stress tests need of the processor and cannot reach through its interfaces: the
// store held as a slow reader holds it, and how far the storage keeper has got.

#include "processor/wrenfold_processor.h"

#include <mutex>

namespace Dravlin {

class ProcessorTestAccess
{
public:
    // The store lock, taken as a reader takes it (counted among the waiters meanwhile).
    static std::unique_lock<std::mutex> holdStore(WrenfoldProcessor& processor)
    {
        std::unique_lock<std::mutex> lock(processor.storeMutex, std::defer_lock);
        processor.storeWaiters.lock(lock);
        return lock;
    }

    // Whether the keeper has filled the reserve: room for neither a chunk, nor a take, nor
    // a block of long messages.
    static bool reserveIsFull(WrenfoldProcessor& processor)
    {
        const auto lock = holdStore(processor);
        const StorageReserve& reserve = processor.takeStore->reserve();
        return reserve.chunkRoom() == 0 && reserve.storageRoom() == 0 && reserve.byteBlockRoom() == 0;
    }
};

}  // namespace Dravlin
