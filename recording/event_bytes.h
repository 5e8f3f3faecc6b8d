#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace Dravlin {

// The raw bytes of one recorded MIDI message. Up to kInlineCapacity bytes live inside the
// object itself, so recording a channel message takes no heap block of its own and moving
// one is a plain copy of 16 bytes; only longer system-exclusive messages go out of line,
// either in a heap block of their own or borrowed: bytes that something else owns (a
// host's event, a take's byte storage) and that outlive this object. Copying always gives
// bytes of the copy's own; moving hands the bytes over as they are.
// Reads like a vector of bytes: size, data, indexing and iteration over plain pointers.
class EventBytes
{
public:
    static constexpr size_t kInlineCapacity = 15;

    using value_type = uint8_t;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = uint8_t&;
    using const_reference = const uint8_t&;
    using pointer = uint8_t*;
    using const_pointer = const uint8_t*;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    EventBytes() noexcept { clearStorage(); }
    EventBytes(std::initializer_list<uint8_t> bytes)
    : EventBytes(bytes.begin(), bytes.size())
    {
    }
    EventBytes(const std::vector<uint8_t>& bytes)
    : EventBytes(bytes.data(), bytes.size())
    {
    }
    EventBytes(const uint8_t* bytes, size_t count);
    EventBytes(const EventBytes& other)
    : EventBytes(other.data(), other.size())
    {
    }
    EventBytes(EventBytes&& other) noexcept
    {
        std::memcpy(storage, other.storage, sizeof storage);
        other.storage[kTag] = 0;  // empty, whatever the bytes before the tag still say
    }
    ~EventBytes()
    {
        if (storage[kTag] == kOnHeap)
            freeHeapBlock();
    }

    EventBytes& operator=(const EventBytes& other);
    EventBytes& operator=(EventBytes&& other) noexcept
    {
        if (this != &other)
        {
            release();
            std::memcpy(storage, other.storage, sizeof storage);
            other.storage[kTag] = 0;
        }
        return *this;
    }
    EventBytes& operator=(std::initializer_list<uint8_t> bytes)
    {
        assignBytes(bytes.begin(), bytes.size());
        return *this;
    }
    EventBytes& operator=(const std::vector<uint8_t>& bytes);

    // Allocates only for more than kInlineCapacity bytes.
    template <typename InputIt>
    void assign(InputIt first, InputIt last)
    {
        if constexpr (std::is_convertible_v<InputIt, const uint8_t*>)
        {
            assignBytes(first, static_cast<size_t>(last - first));
        }
        else
        {
            const std::vector<uint8_t> bytes(first, last);
            assignBytes(bytes.data(), bytes.size());
        }
    }
    void clear() noexcept { release(); }
    // A channel message of two or three bytes, written in place: the conversions' quick way.
    void setMessage(uint8_t status, uint8_t data1) noexcept
    {
        release();
        storage[0] = status;
        storage[1] = data1;
        storage[kTag] = 2;
    }
    void setMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept
    {
        release();
        storage[0] = status;
        storage[1] = data1;
        storage[2] = data2;
        storage[kTag] = 3;
    }
    // Any thread. Short messages are copied inside as ever; longer ones are borrowed: the
    // caller keeps the bytes alive and unchanged for as long as this object refers to them.
    void borrow(const uint8_t* bytes, size_t count) noexcept;

    size_t size() const noexcept { return isInline() ? storage[kTag] : heapSize(); }
    bool empty() const noexcept { return size() == 0; }
    uint8_t* data() noexcept { return isInline() ? storage : heapData(); }
    const uint8_t* data() const noexcept { return isInline() ? storage : heapData(); }
    bool isInline() const noexcept { return storage[kTag] <= kInlineCapacity; }
    bool isBorrowed() const noexcept { return storage[kTag] == kBorrowed; }

    uint8_t& operator[](size_t i) noexcept { return data()[i]; }
    const uint8_t& operator[](size_t i) const noexcept { return data()[i]; }
    uint8_t& front() noexcept { return data()[0]; }
    const uint8_t& front() const noexcept { return data()[0]; }
    uint8_t& back() noexcept { return data()[size() - 1]; }
    const uint8_t& back() const noexcept { return data()[size() - 1]; }

    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size(); }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    // A vector of the same bytes, for code that keeps a copy of its own.
    operator std::vector<uint8_t>() const { return std::vector<uint8_t>(begin(), end()); }

private:
    // storage[kTag] holds the inline byte count, or kOnHeap or kBorrowed when the first bytes
    // of storage hold a pointer to the message and the size that follows it.
    static constexpr size_t kTag = 15;
    static constexpr uint8_t kOnHeap = 0xFF;
    static constexpr uint8_t kBorrowed = 0xFE;
    static constexpr size_t kSizeAt = sizeof(uint8_t*);

    void assignBytes(const uint8_t* bytes, size_t count);
    void clearStorage() noexcept { std::memset(storage, 0, sizeof storage); }
    // Frees a heap block and leaves the bytes empty.
    void release() noexcept
    {
        if (storage[kTag] == kOnHeap)
            freeHeapBlock();
        storage[kTag] = 0;
    }
    void freeHeapBlock() noexcept;
    void setOutOfLine(const uint8_t* bytes, size_t count, uint8_t tag) noexcept;
    uint8_t* heapData() const noexcept;
    size_t heapSize() const noexcept;

    alignas(8) uint8_t storage[16];
};

static_assert(sizeof(EventBytes) == 16, "the bytes of an event stay within two words");

bool operator==(const EventBytes& a, const EventBytes& b) noexcept;
bool operator==(const EventBytes& a, const std::vector<uint8_t>& b) noexcept;
bool operator==(const std::vector<uint8_t>& a, const EventBytes& b) noexcept;
inline bool operator!=(const EventBytes& a, const EventBytes& b) noexcept
{
    return !(a == b);
}
inline bool operator!=(const EventBytes& a, const std::vector<uint8_t>& b) noexcept
{
    return !(a == b);
}
inline bool operator!=(const std::vector<uint8_t>& a, const EventBytes& b) noexcept
{
    return !(a == b);
}

}  // namespace Dravlin
