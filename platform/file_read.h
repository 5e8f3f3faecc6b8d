#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin::Platform {

// Reads the whole regular file at the UTF-8 path into bytes. False, with bytes left empty,
// when it cannot be opened or read, is not a regular file, or holds more than maxBytes.
// Blocking file I/O: never on the audio thread.
bool readFileBytes(const std::string& utf8Path, size_t maxBytes, std::vector<uint8_t>& bytes);

}  // namespace Dravlin::Platform
