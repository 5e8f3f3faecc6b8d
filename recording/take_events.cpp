#include "recording/take_events.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Dravlin {

namespace {

// Index slots a storage starts with: a short take never grows its index.
constexpr size_t kFirstChunkSlots = 8;

size_t chunksFor(size_t count)
{
    return (count + TakeEvents::kEventsPerChunk - 1) >> TakeEvents::kChunkShift;
}

}  // namespace

TakeEvents::TakeEvents(std::initializer_list<RecordedEvent> events)
{
    reserve(events.size());
    for (const RecordedEvent& event : events)
        emplace_back(event);
}

TakeEvents::TakeEvents(const TakeEvents& other)
{
    reserve(other.size());
    for (const RecordedEvent& event : other)
        emplace_back(event);
}

TakeEvents& TakeEvents::operator=(const TakeEvents& other)
{
    if (this != &other)
    {
        TakeEvents copy(other);
        swap(copy);
    }
    return *this;
}

TakeEvents& TakeEvents::operator=(TakeEvents&& other) noexcept
{
    if (this != &other)
        freeStorage(std::exchange(storage, std::exchange(other.storage, nullptr)));
    return *this;
}

void TakeEvents::reserve(size_t count)
{
    const size_t wanted = chunksFor(count);
    if (wanted <= chunkCount())
        return;
    reserveChunkSlots(wanted - chunkCount());
    while (chunkCount() < wanted)
    {
        std::unique_ptr<Chunk> chunk(newChunk());
        attachChunk(chunk.release());
    }
}

void TakeEvents::growByOneChunk()
{
    if (freeChunkSlots() == 0)
        reserveChunkSlots(std::max(kFirstChunkSlots, chunkCount()));
    attachChunk(newChunk());
}

bool TakeEvents::attachChunk(Chunk* chunk) noexcept
{
    if (!chunk || freeChunkSlots() == 0)
        return false;
    storage->chunks.push_back(chunk);  // within capacity: neither allocates nor throws
    return true;
}

bool TakeEvents::attachByteBlock(ByteBlock* block) noexcept
{
    if (!block || !storage)
        return false;
    block->used = 0;
    block->next = storage->byteBlocks;
    storage->byteBlocks = block;
    return true;
}

const uint8_t* TakeEvents::keepBytes(const uint8_t* bytes, size_t count) noexcept
{
    if (count > byteRoom())
        return nullptr;
    ByteBlock* block = storage->byteBlocks;
    uint8_t* kept = block->bytes + block->used;
    std::memcpy(kept, bytes, count);
    block->used += count;
    return kept;
}

bool TakeEvents::adoptStorage(Storage* adopted) noexcept
{
    if (!adopted || storage)
        return false;
    storage = adopted;
    return true;
}

void TakeEvents::reserveChunkSlots(size_t slots)
{
    if (!storage)
    {
        storage = newStorage(std::max(kFirstChunkSlots, slots));
        return;
    }
    if (freeChunkSlots() < slots)
        storage->chunks.reserve(storage->chunks.size() + slots);
}

TakeEvents::Storage* TakeEvents::newStorage(size_t chunkSlots)
{
    auto created = std::make_unique<Storage>();
    created->chunks.reserve(chunkSlots);
    return created.release();
}

void TakeEvents::freeStorage(Storage* storage) noexcept
{
    if (!storage)
        return;
    for (size_t i = 0; i < storage->count; ++i)
        at(storage, i).~RecordedEvent();
    for (Chunk* chunk : storage->chunks)
        deleteChunk(chunk);
    while (ByteBlock* block = storage->byteBlocks)
    {
        storage->byteBlocks = block->next;
        deleteByteBlock(block);
    }
    delete storage;
}

}  // namespace Dravlin
