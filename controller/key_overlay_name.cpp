#include "controller/key_overlay_name.h"

#include "controller/wrenfold_controller.h"

#include <cctype>
#include <limits>

namespace Dravlin {

std::optional<int32_t> keyOverlayNumber(const std::string& rest)
{
    size_t i = 0;
    while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i])))
        ++i;
    bool negative = false;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
        negative = rest[i++] == '-';
    if (i >= rest.size() || !std::isdigit(static_cast<unsigned char>(rest[i])))
        return std::nullopt;
    int64_t value = 0;
    for (; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])); ++i)
    {
        value = value * 10 + (rest[i] - '0');
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

KeyOverlayName parseKeyOverlayName(const std::string& name)
{
    KeyOverlay kind = KeyOverlay::None;
    std::string rest;
    int32_t count = 0;
    if (name.size() > 3 && name.compare(0, 3, "key") == 0)
    {
        kind = KeyOverlay::White;
        rest = name.substr(3);
        count = kWhiteKeyOverlayCount;
    }
    else if (name.size() > 8 && name.compare(0, 8, "blackKey") == 0)
    {
        kind = KeyOverlay::Black;
        rest = name.substr(8);
        count = kBlackKeyOverlayCount;
    }
    else
        return {};
    const auto number = keyOverlayNumber(rest);
    if (!number || *number < 0 || *number >= count)
        return {};
    return {kind, *number};
}

}  // namespace Dravlin
