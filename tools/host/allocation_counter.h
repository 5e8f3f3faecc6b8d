#pragma once

// For a program (a test, a benchmark) that links tonquil_allocation_counter, which replaces
// the global allocation functions to count every call to operator new in the process, and
// every call of each thread to operator new and to operator delete with a block to free. A plug-in
// module loaded into the program calls them too (its own C++ runtime is the program's).

namespace Dravlin::Testing {

long allocationCount();

// The calling thread's own calls so far.
struct HeapCalls
{
    long allocations = 0;
    long frees = 0;
};
HeapCalls threadHeapCalls();

// What the calling thread allocated and freed while call ran, whatever other threads did.
template <typename Call>
HeapCalls heapCallsOnThisThreadDuring(Call&& call)
{
    const HeapCalls before = threadHeapCalls();
    call();
    const HeapCalls after = threadHeapCalls();
    return {after.allocations - before.allocations, after.frees - before.frees};
}

// How many times operator new ran while call ran.
template <typename Call>
long allocationsDuring(Call&& call)
{
    const long before = allocationCount();
    call();
    return allocationCount() - before;
}

}  // namespace Dravlin::Testing
