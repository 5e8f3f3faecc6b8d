#pragma once

#include "recording/recorded_event.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Dravlin {

// A take's events in arrival order, kept in chunks of a fixed size. An event never moves
// once appended, so a take of any length grows without copying what it already holds, and
// the chunks (and the index listing them) can be handed in ahead of need by another
// thread. Reads like a vector: size, indexing, front and back, random-access iteration.
// A copy is deep; a move takes the storage over.
class TakeEvents
{
public:
    static constexpr size_t kChunkShift = 12;
    static constexpr size_t kEventsPerChunk = size_t(1) << kChunkShift;

    // Room for kEventsPerChunk events, each constructed when it is appended.
    struct Chunk
    {
        void* place(size_t i) noexcept { return bytes + i * sizeof(RecordedEvent); }
        RecordedEvent* slot(size_t i) noexcept { return std::launder(static_cast<RecordedEvent*>(place(i))); }
        alignas(RecordedEvent) unsigned char bytes[sizeof(RecordedEvent) * kEventsPerChunk];
    };

    // Room for the bytes of long messages, which the events then borrow. Filled in order
    // and never emptied: it lives as long as the storage it belongs to.
    struct ByteBlock
    {
        static constexpr size_t kBytes = 16384;  // the longest message kept this way
        ByteBlock* next = nullptr;               // the block filled before this one
        size_t used = 0;
        alignas(8) uint8_t bytes[kBytes];
    };

    // All that the events occupy, handed around whole. The index lists the chunks in
    // order; the first `count` slots across them hold events, any chunks after are empty.
    // The first and last events are known without the index, so reading them (or the
    // count) never touches what growing the index changes.
    struct Storage
    {
        std::vector<Chunk*> chunks;
        size_t count = 0;
        RecordedEvent* first = nullptr;
        RecordedEvent* last = nullptr;
        ByteBlock* byteBlocks = nullptr;  // the one being filled first
        Storage* next = nullptr;          // link while it waits in a StorageReserve
    };

    template <bool IsConst>
    class Iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = RecordedEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<IsConst, const RecordedEvent*, RecordedEvent*>;
        using reference = std::conditional_t<IsConst, const RecordedEvent&, RecordedEvent&>;

        Iterator() = default;
        Iterator(Storage* storage, size_t index)
        : storage(storage)
        , index(index)
        {
        }
        // A const iterator from a mutable one.
        template <bool C = IsConst, typename = std::enable_if_t<C>>
        Iterator(const Iterator<false>& other)
        : storage(other.storage)
        , index(other.index)
        {
        }

        reference operator*() const { return at(storage, index); }
        pointer operator->() const { return &at(storage, index); }
        reference operator[](difference_type n) const { return at(storage, index + static_cast<size_t>(n)); }

        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index;
            return before;
        }
        Iterator& operator--()
        {
            --index;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --index;
            return before;
        }
        Iterator& operator+=(difference_type n)
        {
            index += static_cast<size_t>(n);
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            index -= static_cast<size_t>(n);
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.index) - static_cast<difference_type>(b.index);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index == b.index; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.index != b.index; }
        friend bool operator<(const Iterator& a, const Iterator& b) { return a.index < b.index; }
        friend bool operator>(const Iterator& a, const Iterator& b) { return a.index > b.index; }
        friend bool operator<=(const Iterator& a, const Iterator& b) { return a.index <= b.index; }
        friend bool operator>=(const Iterator& a, const Iterator& b) { return a.index >= b.index; }

    private:
        template <bool>
        friend class Iterator;

        Storage* storage = nullptr;
        size_t index = 0;
    };

    using value_type = RecordedEvent;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = RecordedEvent&;
    using const_reference = const RecordedEvent&;
    using pointer = RecordedEvent*;
    using const_pointer = const RecordedEvent*;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    TakeEvents() noexcept = default;
    TakeEvents(std::initializer_list<RecordedEvent> events);
    TakeEvents(const TakeEvents& other);
    TakeEvents(TakeEvents&& other) noexcept
    : storage(std::exchange(other.storage, nullptr))
    {
    }
    TakeEvents& operator=(const TakeEvents& other);
    TakeEvents& operator=(TakeEvents&& other) noexcept;
    ~TakeEvents() { freeStorage(storage); }

    size_t size() const noexcept { return storage ? storage->count : 0; }
    bool empty() const noexcept { return size() == 0; }
    RecordedEvent& operator[](size_t i) noexcept { return at(storage, i); }
    const RecordedEvent& operator[](size_t i) const noexcept { return at(storage, i); }
    RecordedEvent& front() noexcept { return *storage->first; }
    const RecordedEvent& front() const noexcept { return *storage->first; }
    RecordedEvent& back() noexcept { return *storage->last; }
    const RecordedEvent& back() const noexcept { return *storage->last; }

    iterator begin() noexcept { return {storage, 0}; }
    iterator end() noexcept { return {storage, size()}; }
    const_iterator begin() const noexcept { return {storage, 0}; }
    const_iterator end() const noexcept { return {storage, size()}; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    // Allocates only when the attached chunks are full.
    void push_back(const RecordedEvent& event) { emplace_back(event); }
    void push_back(RecordedEvent&& event) { emplace_back(std::move(event)); }
    template <typename... Args>
    RecordedEvent& emplace_back(Args&&... args)
    {
        if (room() == 0)
            growByOneChunk();
        Chunk* chunk = storage->chunks[storage->count >> kChunkShift];
        auto* event = new (chunk->place(storage->count & (kEventsPerChunk - 1)))
            RecordedEvent{std::forward<Args>(args)...};
        if (storage->count++ == 0)
            storage->first = event;
        storage->last = event;
        return *event;
    }

    // Room for at least `count` events in all.
    void reserve(size_t count);
    // Destroys every event and releases all the storage.
    void clear() noexcept { freeStorage(std::exchange(storage, nullptr)); }
    void swap(TakeEvents& other) noexcept { std::swap(storage, other.storage); }
    size_t capacity() const noexcept { return storage ? storage->chunks.size() * kEventsPerChunk : 0; }

    // Growth handed in and storage handed out whole, for the take store. None of these
    // allocates or frees, so the audio thread may use them.
    size_t room() const noexcept { return capacity() - size(); }
    bool hasStorage() const noexcept { return storage != nullptr; }
    size_t chunkCount() const noexcept { return storage ? storage->chunks.size() : 0; }
    // Chunks the index takes before it must grow.
    size_t freeChunkSlots() const noexcept
    {
        return storage ? storage->chunks.capacity() - storage->chunks.size() : 0;
    }
    // False, and the chunk stays the caller's, for null, without storage or without a free slot.
    bool attachChunk(Chunk* chunk) noexcept;
    Storage* releaseStorage() noexcept { return std::exchange(storage, nullptr); }
    // Only non-null storage, into events without any; otherwise false and it stays the caller's.
    bool adoptStorage(Storage* adopted) noexcept;
    // Bytes the block being filled still takes.
    size_t byteRoom() const noexcept
    {
        return storage && storage->byteBlocks ? ByteBlock::kBytes - storage->byteBlocks->used : 0;
    }
    // Makes the block the one being filled, what room the last one had left unused. False,
    // and the block stays the caller's, for null or without storage.
    bool attachByteBlock(ByteBlock* block) noexcept;
    // A copy of the bytes in the block being filled, which lives as long as the storage;
    // null when they do not fit in what is left of it.
    const uint8_t* keepBytes(const uint8_t* bytes, size_t count) noexcept;

    // Their allocating counterparts, for whichever thread prepares storage.
    void reserveChunkSlots(size_t slots);
    static Chunk* newChunk() { return new Chunk; }
    static void deleteChunk(Chunk* chunk) noexcept { delete chunk; }
    static ByteBlock* newByteBlock() { return new ByteBlock; }
    static void deleteByteBlock(ByteBlock* block) noexcept { delete block; }
    static Storage* newStorage(size_t chunkSlots);
    // Destroys its events and frees its chunks and itself; null is ignored.
    static void freeStorage(Storage* storage) noexcept;

private:
    static RecordedEvent& at(Storage* storage, size_t i) noexcept
    {
        return *storage->chunks[i >> kChunkShift]->slot(i & (kEventsPerChunk - 1));
    }
    void growByOneChunk();

    Storage* storage = nullptr;
};

}  // namespace Dravlin
