#include "recording/event_bytes.h"

#include <algorithm>
#include <cstring>

namespace Dravlin {

EventBytes::EventBytes(const uint8_t* bytes, size_t count)
{
    clearStorage();
    assignBytes(bytes, count);
}

EventBytes& EventBytes::operator=(const EventBytes& other)
{
    if (this != &other)
        assignBytes(other.data(), other.size());
    return *this;
}

EventBytes& EventBytes::operator=(const std::vector<uint8_t>& bytes)
{
    assignBytes(bytes.data(), bytes.size());
    return *this;
}

void EventBytes::assignBytes(const uint8_t* bytes, size_t count)
{
    if (count <= kInlineCapacity)
    {
        // The source may be this object's own heap block: copy before letting it go.
        uint8_t local[kInlineCapacity];
        if (count)
            std::memcpy(local, bytes, count);
        release();
        if (count)
            std::memcpy(storage, local, count);
        storage[kTag] = static_cast<uint8_t>(count);
        return;
    }
    auto* block = new uint8_t[count];
    std::memcpy(block, bytes, count);
    release();
    setOutOfLine(block, count, kOnHeap);
}

void EventBytes::borrow(const uint8_t* bytes, size_t count) noexcept
{
    if (count <= kInlineCapacity)
    {
        assignBytes(bytes, count);  // never allocates for so few
        return;
    }
    release();
    setOutOfLine(bytes, count, kBorrowed);
}

void EventBytes::setOutOfLine(const uint8_t* bytes, size_t count, uint8_t tag) noexcept
{
    const auto size32 = static_cast<uint32_t>(count);
    std::memcpy(storage, &bytes, sizeof bytes);
    std::memcpy(storage + kSizeAt, &size32, sizeof size32);
    storage[kTag] = tag;
}

void EventBytes::freeHeapBlock() noexcept
{
    delete[] heapData();
}

uint8_t* EventBytes::heapData() const noexcept
{
    uint8_t* block;
    std::memcpy(&block, storage, sizeof block);
    return block;
}

size_t EventBytes::heapSize() const noexcept
{
    uint32_t size32;
    std::memcpy(&size32, storage + kSizeAt, sizeof size32);
    return size32;
}

bool operator==(const EventBytes& a, const EventBytes& b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const EventBytes& a, const std::vector<uint8_t>& b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const std::vector<uint8_t>& a, const EventBytes& b) noexcept
{
    return b == a;
}

}  // namespace Dravlin
