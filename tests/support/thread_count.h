#pragma once

#include <cstddef>

namespace Dravlin::Testing {

// How many threads this process has now, the system's own among them.
std::size_t threadsOfThisProcess();

}  // namespace Dravlin::Testing
