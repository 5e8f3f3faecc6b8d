#pragma once

#include <cstdint>

namespace Ui {

// Red, green, blue and alpha, each 0 to 255; not premultiplied.
struct CColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
    : red(red)
    , green(green)
    , blue(blue)
    , alpha(alpha)
    {
    }

    constexpr bool operator==(const CColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
    constexpr bool operator!=(const CColor& other) const { return !(*this == other); }
};

constexpr CColor kBlackCColor(0, 0, 0, 255);
constexpr CColor kWhiteCColor(255, 255, 255, 255);
constexpr CColor kTransparentCColor(0, 0, 0, 0);

}  // namespace Ui
