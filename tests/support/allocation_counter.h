#pragma once

// For a test program that links tonquil_allocation_counter, which replaces the global
// allocation functions to count every call to operator new in the process.

namespace Dravlin::Testing {

long allocationCount();

// How many times operator new ran while call ran.
template <typename Call>
long allocationsDuring(Call&& call)
{
    const long before = allocationCount();
    call();
    return allocationCount() - before;
}

}  // namespace Dravlin::Testing
