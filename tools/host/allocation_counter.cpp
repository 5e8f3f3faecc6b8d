// Replaces the global allocation functions, so that a test can count what its code allocates.
#include "tools/host/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace {

// Counts for the whole process. Its constant initial value is in place before any dynamic
// initializer can call operator new.
std::atomic<long> gAllocations{0};
// Plain longs suffice, as only the owning thread touches them. A block counts for the thread that
// makes the call, so a thread that frees blocks from others can show more frees than allocations.
thread_local long tAllocations = 0;
thread_local long tFrees = 0;

void countAllocation()
{
    // Relaxed order is enough for a bare count that publishes no other data. The count goes up
    // before the memory is requested, so failed attempts count too.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
}

void* allocate(std::size_t size)
{
    countAllocation();
    // malloc may answer null for zero bytes, which orThrow would take for exhausted memory, so at
    // least one byte is requested.
    return std::malloc(size == 0 ? 1 : size);
}

void release(void* p)
{
    // Deleting null frees nothing and is not counted.
    if (p)
        ++tFrees;
    std::free(p);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    countAllocation();
    const auto align = static_cast<std::size_t>(alignment);
#if defined(_WIN32)
    // The C runtime on Windows has no aligned_alloc; its own pairs with _aligned_free.
    return _aligned_malloc(size == 0 ? 1 : size, align);
#else
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 give (100 + 63) / 64 * 64 =
    // 128. A size of 0 rounds to 0 and becomes one full alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
#endif
}

// Blocks from allocateAligned must come back here, not to release: on Windows the two use
// different heap functions.
void freeAligned(void* p)
{
    if (p)
        ++tFrees;
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

// Used by the throwing forms of operator new only.
void* orThrow(void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

long Dravlin::Testing::allocationCount()
{
    return gAllocations.load(std::memory_order_relaxed);
}

Dravlin::Testing::HeapCalls Dravlin::Testing::threadHeapCalls()
{
    return {tAllocations, tFrees};
}

void* operator new(std::size_t size)
{
    return orThrow(allocate(size));
}
void* operator new[](std::size_t size)
{
    return orThrow(allocate(size));
}
// The nothrow forms hand null to the caller; an exception leaving a noexcept function would end
// the program.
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
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
// The size is not needed, since free finds the block by its pointer.
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
// The alignment argument only selects this overload, which leads to the matching freeAligned.
void operator delete(void* p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    freeAligned(p);
}
