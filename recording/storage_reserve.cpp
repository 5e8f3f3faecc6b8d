#include "recording/storage_reserve.h"

#include <utility>

namespace Dravlin {

StorageReserve::StorageReserve()
{
    chunks.reserve(kChunks);
    storages.reserve(kStorages);
    byteBlocks.reserve(kByteBlocks);
}

StorageReserve::~StorageReserve()
{
    for (TakeEvents::Chunk* chunk : chunks)
        TakeEvents::deleteChunk(chunk);
    for (TakeEvents::Storage* storage : storages)
        TakeEvents::freeStorage(storage);
    for (TakeEvents::ByteBlock* block : byteBlocks)
        TakeEvents::deleteByteBlock(block);
    freeRetired(retired);
}

TakeEvents::Chunk* StorageReserve::takeChunk() noexcept
{
    if (chunks.empty())
        return nullptr;
    TakeEvents::Chunk* chunk = chunks.back();
    chunks.pop_back();
    refillWanted = true;
    return chunk;
}

TakeEvents::Storage* StorageReserve::takeStorage() noexcept
{
    if (storages.empty())
        return nullptr;
    TakeEvents::Storage* storage = storages.back();
    storages.pop_back();
    refillWanted = true;
    return storage;
}

TakeEvents::ByteBlock* StorageReserve::takeByteBlock() noexcept
{
    if (byteBlocks.empty())
        return nullptr;
    TakeEvents::ByteBlock* block = byteBlocks.back();
    byteBlocks.pop_back();
    refillWanted = true;
    return block;
}

void StorageReserve::retire(TakeEvents::Storage* storage) noexcept
{
    if (!storage)
        return;
    storage->next = retired;
    retired = storage;
    refillWanted = true;
}

bool StorageReserve::takeRefillRequest() noexcept
{
    return std::exchange(refillWanted, false);
}

bool StorageReserve::addChunk(TakeEvents::Chunk* chunk) noexcept
{
    if (!chunk || chunks.size() >= kChunks)
        return false;
    chunks.push_back(chunk);  // within the capacity reserved at construction
    return true;
}

bool StorageReserve::addStorage(TakeEvents::Storage* storage) noexcept
{
    if (!storage || storages.size() >= kStorages)
        return false;
    storages.push_back(storage);
    return true;
}

bool StorageReserve::addByteBlock(TakeEvents::ByteBlock* block) noexcept
{
    if (!block || byteBlocks.size() >= kByteBlocks)
        return false;
    byteBlocks.push_back(block);
    return true;
}

TakeEvents::Storage* StorageReserve::takeRetired() noexcept
{
    return std::exchange(retired, nullptr);
}

void StorageReserve::freeRetired(TakeEvents::Storage* list) noexcept
{
    while (list)
    {
        TakeEvents::Storage* next = list->next;
        TakeEvents::freeStorage(list);
        list = next;
    }
}

}  // namespace Dravlin
