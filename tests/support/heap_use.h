#pragma once

#include <cstddef>

namespace Dravlin::Testing {

// Windows: the bytes of every heap of this process that are handed out now, and the process's
// open handles. The leak checks under wine, which has no leak checker of its own.
std::size_t heapBytesInUse();
std::size_t openHandles();

}  // namespace Dravlin::Testing
