#include "ui/uidesc/uiattributes.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace Ui {

namespace {

std::string trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

const std::string* UIAttributes::getAttributeValue(const std::string& name) const
{
    const auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

std::optional<double> UIAttributes::getDoubleAttribute(const std::string& name) const
{
    const std::string* value = getAttributeValue(name);
    return value ? parseDouble(*value) : std::nullopt;
}

std::optional<bool> UIAttributes::getBooleanAttribute(const std::string& name) const
{
    const std::string* value = getAttributeValue(name);
    if (!value)
        return std::nullopt;
    const std::string text = trimmed(*value);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::optional<CPoint> UIAttributes::getPointAttribute(const std::string& name) const
{
    const std::string* value = getAttributeValue(name);
    return value ? parsePoint(*value) : std::nullopt;
}

std::optional<double> parseDouble(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    // Always a dot for the decimals, whatever the host's locale says.
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !in.eof() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> parseInteger(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < t.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (t[0] == '-')
        value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<CPoint> parsePoint(const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return std::nullopt;
    const auto x = parseDouble(text.substr(0, comma));
    const auto y = parseDouble(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return CPoint(*x, *y);
}

std::optional<CColor> parseColor(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.size() != 7 && t.size() != 9)
        return std::nullopt;
    if (t[0] != '#')
        return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < t.size(); ++i)
    {
        const int high = hexDigit(t[1 + i * 2]);
        const int low = hexDigit(t[2 + i * 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return CColor(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace Ui
