#include "tests/support/scoped_environment.h"

#include <cstdlib>
#include <ctime>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace Dravlin::Testing {

namespace {

#if defined(_WIN32)
std::wstring toWide(const std::string& utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string toUtf8(const std::wstring& wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}
#endif

void readTimeZoneAgain()
{
#if defined(_WIN32)
    _tzset();
#else
    tzset();
#endif
}

}  // namespace

std::optional<std::string> environmentValue(const std::string& name)
{
#if defined(_WIN32)
    // The narrow copy holds the ANSI code page's text, not UTF-8.
    const wchar_t* value = _wgetenv(toWide(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return toUtf8(value);
#else
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
#endif
}

void setEnvironmentValue(const std::string& name, const std::optional<std::string>& value)
{
#if defined(_WIN32)
    _wputenv_s(toWide(name).c_str(), value ? toWide(*value).c_str() : L"");
#else
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
#endif
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
: name_(std::move(name))
, previous_(environmentValue(name_))
{
    setEnvironmentValue(name_, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    setEnvironmentValue(name_, previous_);
}

ScopedTimeZone::ScopedTimeZone(const std::optional<std::string>& zone)
: previous_(environmentValue("TZ"))
{
    setEnvironmentValue("TZ", zone);
    readTimeZoneAgain();
}

ScopedTimeZone::~ScopedTimeZone()
{
    setEnvironmentValue("TZ", previous_);
    readTimeZoneAgain();
}

}  // namespace Dravlin::Testing
