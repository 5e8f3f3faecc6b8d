#include "platform/text_conversion.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#include <vector>
#endif

namespace Dravlin::Platform {

#if defined(_WIN32)
std::string wideToUtf8(const std::u16string& text)
{
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, units, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, units, out.data(), length, nullptr, nullptr);
    return out;
}
#else
namespace {

// An unpaired surrogate cannot be converted; it is replaced, as the system on Windows does.
std::u16string withPairedSurrogates(const std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            out += unit;
            out += text[++i];
        }
        else if (high || low)
            out += u'\uFFFD';
        else
            out += unit;
    }
    return out;
}

}  // namespace

std::string wideToUtf8(const std::u16string& text)
{
    if (text.empty())
        return {};
    const std::u16string input = withPairedSurrogates(text);
    iconv_t converter = iconv_open("UTF-8", "UTF-16LE");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::vector<char> bytes(input.size() * 2);
    for (size_t i = 0; i < input.size(); ++i)
    {
        bytes[i * 2] = static_cast<char>(input[i] & 0xFF);
        bytes[i * 2 + 1] = static_cast<char>(input[i] >> 8);
    }
    std::string out(input.size() * 3, '\0');
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* to = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - outLeft);
    return out;
}
#endif

}  // namespace Dravlin::Platform
