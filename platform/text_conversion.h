#pragma once

#include <string>

namespace Dravlin::Platform {

// UTF-16 text to UTF-8; empty for empty input. An unpaired surrogate becomes U+FFFD.
std::string wideToUtf8(const std::u16string& text);

}  // namespace Dravlin::Platform
