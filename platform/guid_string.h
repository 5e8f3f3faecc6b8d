#pragma once

#include <string>

namespace Dravlin::Platform {

// A new random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal:
// 38 characters. Empty when the system gives no random bytes.
std::string makeGuidString();

}  // namespace Dravlin::Platform
