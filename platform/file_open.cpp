#include "platform/file_open.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>
#endif

namespace Dravlin::Platform {

namespace {

// An embedded NUL would quietly name another file: the text before it.
bool usable(const std::string& utf8Path)
{
    return !utf8Path.empty() && utf8Path.find('\0') == std::string::npos;
}

#if defined(_WIN32)
bool toUtf16(const std::string& utf8, std::wstring& out)
{
    if (utf8.size() > static_cast<size_t>(INT_MAX))
        return false;
    const int size = static_cast<int>(utf8.size());
    const int wideSize = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wideSize <= 0)
        return false;
    out.assign(static_cast<size_t>(wideSize), L'\0');
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, &out[0], wideSize)
           == wideSize;
}
#endif

}  // namespace

std::FILE* openFile(const std::string& utf8Path, const char* mode)
{
    if (!usable(utf8Path) || !mode)
        return nullptr;
#if defined(_WIN32)
    std::wstring path;
    std::wstring wideMode;
    if (!toUtf16(utf8Path, path) || !toUtf16(std::string(mode), wideMode))
        return nullptr;
    return _wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(utf8Path.c_str(), mode);
#endif
}

bool removeFile(const std::string& utf8Path)
{
    if (!usable(utf8Path))
        return false;
#if defined(_WIN32)
    std::wstring path;
    return toUtf16(utf8Path, path) && _wremove(path.c_str()) == 0;
#else
    return std::remove(utf8Path.c_str()) == 0;
#endif
}

}  // namespace Dravlin::Platform
