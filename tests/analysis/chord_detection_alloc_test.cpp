// Its own test program: it replaces the global allocation functions to count every allocation.
#include "analysis/note_state.h"
#include "tests/analysis/held_flags.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> gAllocations{0};

void* allocate(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void* orThrow(void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size)
{
    return orThrow(allocate(size));
}
void* operator new[](std::size_t size)
{
    return orThrow(allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return orThrow(allocateAligned(size, a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return orThrow(allocateAligned(size, a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, a);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace Dravlin {
namespace {

long allocationsDuring(NoteState& state, const NoteFlags& flags)
{
    const long before = gAllocations.load(std::memory_order_relaxed);
    const ChordResult result = state.detectChord(flags);
    const long after = gAllocations.load(std::memory_order_relaxed);
    // Keeps the call from being dropped.
    EXPECT_GE(result.type, 0);
    return after - before;
}

// Notes of the set, repeated upward octave by octave until count notes are held.
std::vector<int> voicing(uint32_t set, size_t count, int start)
{
    std::vector<int> notes;
    for (int note = start; note < kNoteCount && notes.size() < count; ++note)
        if ((set >> (note % 12)) & 1u)
            notes.push_back(note);
    return notes;
}

TEST(ChordDetectionAllocation, CounterSeesAllocations)
{
    const long before = gAllocations.load();
    void* p = ::operator new(16);
    ::operator delete(p);
    EXPECT_EQ(gAllocations.load() - before, 1);

    // More than 16 notes outgrow the reserved list, and the counter must see that.
    NoteState state;
    EXPECT_GT(allocationsDuring(state, heldFlags(voicing(0xFFF, 17, 0))), 0);
}

TEST(ChordDetectionAllocation, NoneWithUpToSixteenNotes)
{
    std::vector<NoteFlags> inputs;
    for (uint32_t set = 0; set < 4096; ++set)
    {
        for (size_t count : {size_t{1}, size_t{3}, size_t{12}, size_t{16}})
        {
            inputs.push_back(heldFlags(voicing(set, count, 0)));
            inputs.push_back(heldFlags(voicing(set, count, 50)));
        }
    }

    NoteState state;
    long total = 0;
    for (const NoteFlags& flags : inputs)
        total += allocationsDuring(state, flags);
    EXPECT_EQ(total, 0);
}

TEST(ChordDetectionAllocation, NoneForTheObjectsOwnNotes)
{
    NoteState state;
    for (int note : voicing(0xFFF, 16, 30))
        state.setNote(static_cast<uint8_t>(note), 100);
    const long before = gAllocations.load();
    const ChordResult result = state.currentChord();
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_EQ(result.type, 0);
}

}  // namespace
}  // namespace Dravlin
