#pragma once

#include "recording/take_events.h"

#include <cstddef>
#include <vector>

namespace Dravlin {

// Storage for takes, prepared ahead of need on another thread, and the storage of takes
// that dropped out, waiting to be freed there. The audio thread only takes from it and
// puts into it, which neither allocates nor frees: the capacities are fixed when it is
// made, and what waits to be freed is linked through the storage itself. No lock of its
// own; it belongs to the take store and is kept apart the same way.
class StorageReserve
{
public:
    static constexpr size_t kChunks = 4;      // about 16 000 events of growth
    static constexpr size_t kStorages = 2;    // takes that can begin
    static constexpr size_t kByteBlocks = 4;  // 64 KiB of long messages

    StorageReserve();
    StorageReserve(const StorageReserve&) = delete;
    StorageReserve& operator=(const StorageReserve&) = delete;
    ~StorageReserve();  // frees all it holds

    // Taking and putting back; never allocates or frees. Null when there is none.
    TakeEvents::Chunk* takeChunk() noexcept;
    TakeEvents::Storage* takeStorage() noexcept;
    TakeEvents::ByteBlock* takeByteBlock() noexcept;
    void retire(TakeEvents::Storage* storage) noexcept;  // null is ignored
    size_t chunkCount() const noexcept { return chunks.size(); }
    size_t storageCount() const noexcept { return storages.size(); }
    size_t byteBlockCount() const noexcept { return byteBlocks.size(); }

    // Set by every take and retirement, and by whoever found the reserve short; read and
    // cleared by whoever wakes the thread that refills it.
    void requestRefill() noexcept { refillWanted = true; }
    bool takeRefillRequest() noexcept;

    // The refilling side. False when full: the item stays the caller's.
    bool addChunk(TakeEvents::Chunk* chunk) noexcept;
    bool addStorage(TakeEvents::Storage* storage) noexcept;
    bool addByteBlock(TakeEvents::ByteBlock* block) noexcept;
    size_t chunkRoom() const noexcept { return kChunks - chunks.size(); }
    size_t storageRoom() const noexcept { return kStorages - storages.size(); }
    size_t byteBlockRoom() const noexcept { return kByteBlocks - byteBlocks.size(); }
    // Everything retired so far, linked through Storage::next; the caller frees it.
    TakeEvents::Storage* takeRetired() noexcept;

    // Frees a list as takeRetired gives it.
    static void freeRetired(TakeEvents::Storage* list) noexcept;

private:
    std::vector<TakeEvents::Chunk*> chunks;
    std::vector<TakeEvents::Storage*> storages;
    std::vector<TakeEvents::ByteBlock*> byteBlocks;
    TakeEvents::Storage* retired = nullptr;
    bool refillWanted = false;
};

}  // namespace Dravlin
