#pragma once

// What a Linux process holds that an editor could leave behind: file descriptors (the X
// connection, pipes, the run loop's handlers) and System V shared memory (the frames' images).

namespace Dravlin::Testing {

// Descriptors this process has open, not counting the one used to count them.
int openDescriptorCount();
// Shared memory segments this process made that still exist.
int sharedMemorySegmentCount();

}  // namespace Dravlin::Testing
