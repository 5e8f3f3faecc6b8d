#pragma once

#include "pluginterfaces/vst/vsttypes.h"

#include <string>

namespace Dravlin::Testing {

// The SDK's text as std::u16string, unit for unit: TChar holds UTF-16 on every system, though
// it is wchar_t on Windows. Null gives empty text.
inline std::u16string toU16(const Steinberg::Vst::TChar* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

}  // namespace Dravlin::Testing
