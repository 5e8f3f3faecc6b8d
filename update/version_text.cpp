#include "update/version_text.h"

#include <charconv>
#include <regex>
#include <system_error>

namespace Dravlin {

namespace {

// The matcher recurses once per character of a digit run, so a long run from the server
// would exhaust the stack. Forty-three characters hold any valid version without leading
// zeros; the rest leaves room for a few of them.
constexpr size_t kMaxVersionTextLength = 64;

const std::regex& versionPattern()
{
    // Built once, by whichever thread needs it first; only read afterwards.
    static const std::regex pattern(R"(^\d+\.\d+\.\d+\.\d+$)", std::regex::ECMAScript);
    return pattern;
}

}  // namespace

bool parseVersion(std::string_view text, Version& components)
{
    components.fill(0);
    if (text.size() > kMaxVersionTextLength || !std::regex_match(text.begin(), text.end(), versionPattern()))
        return false;

    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    size_t converted = 0;
    while (converted < components.size() && cursor < end)
    {
        // from_chars reports a value above 2147483647 as out of range.
        const auto [next, error] = std::from_chars(cursor, end, components[converted]);
        if (error != std::errc())
            return false;
        ++converted;
        cursor = next;
        if (cursor < end && *cursor == '.' && converted < components.size())
            ++cursor;
    }
    return converted == components.size() && cursor == end;
}

int compareVersions(const Version& a, const Version& b)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] < b[i])
            return -1;
        if (a[i] > b[i])
            return 1;
    }
    return 0;
}

std::string trimTrailingNewlines(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

}  // namespace Dravlin
