#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin::Platform {

// Writes the bytes as raw binary to the file at the UTF-8 path, creating it or emptying it
// first. False when the file cannot be opened, written or closed; a regular file that a
// failed write left holding part of the bytes is removed. Blocking file I/O: never on the
// audio thread.
bool writeFileBytes(const std::string& utf8Path, const std::vector<uint8_t>& bytes);

}  // namespace Dravlin::Platform
