#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Dravlin {

// Four components, most significant first; its text is the four in decimal joined by ".".
using Version = std::array<int32_t, 4>;

// Any thread. True when the whole text is four runs of decimal digits joined by single dots,
// each at most 2147483647 (leading zeros allowed: "007" is 7). The components are zeroed
// first; after a false result they mean nothing.
bool parseVersion(std::string_view text, Version& components);

// -1, 0 or 1 as a is older than, equal to or newer than b; components compare as numbers.
int compareVersions(const Version& a, const Version& b);

// The text without its trailing carriage returns and line feeds; nothing else is removed.
std::string trimTrailingNewlines(std::string text);

}  // namespace Dravlin
