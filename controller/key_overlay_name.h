#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Dravlin {

// The number after a key overlay's prefix in its custom view name, read as a C library
// would: white space first, an optional sign, the decimal digits up to the first other
// character. Nothing when no digit follows or the number does not fit 32 bits.
std::optional<int32_t> keyOverlayNumber(const std::string& rest);

enum class KeyOverlay
{
    None,
    White,
    Black,
};

struct KeyOverlayName
{
    KeyOverlay kind = KeyOverlay::None;
    int32_t index = -1;
};

// "key" and a number 0..37 names a white key overlay, "blackKey" and 0..26 a black one;
// anything else names no overlay.
KeyOverlayName parseKeyOverlayName(const std::string& name);

}  // namespace Dravlin
