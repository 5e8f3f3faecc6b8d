#pragma once

#include <string>

namespace Dravlin::Platform {

// The system's folder for temporary files as UTF-8 text ending in the path separator, so a
// file name may follow it directly; "./" when the system gives none. On Linux: $TMPDIR when
// it names an existing directory, else /tmp.
std::string tempDirectoryPath();

}  // namespace Dravlin::Platform
