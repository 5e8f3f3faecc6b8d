#pragma once

#include <cstdio>
#include <string>

namespace Dravlin::Platform {

// std::fopen and std::remove for a UTF-8 path. On Windows the narrow calls would read the
// path in the ANSI code page, so these go through the UTF-16 name. Null or false for a path
// that is empty, holds a NUL or is not UTF-8 (on Windows), as for one that cannot be opened.
std::FILE* openFile(const std::string& utf8Path, const char* mode);
bool removeFile(const std::string& utf8Path);

}  // namespace Dravlin::Platform
