#include "platform/file_write.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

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

// Only a regular file is removed after a failed write: a device or a pipe at the path is
// not ours to delete.
bool isRegularFile(std::FILE* file)
{
#if defined(_WIN32)
    struct _stat64 info;
    return _fstat64(_fileno(file), &info) == 0 && (info.st_mode & _S_IFREG) != 0;
#else
    struct stat info;
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

}  // namespace

bool writeFileBytes(const std::string& utf8Path, const std::vector<uint8_t>& bytes)
{
    // An embedded NUL would quietly name another file: the text before it.
    if (utf8Path.empty() || utf8Path.find('\0') != std::string::npos)
        return false;

#if defined(_WIN32)
    std::wstring path;
    if (!toUtf16(utf8Path, path))
        return false;
    std::FILE* file = _wfopen(path.c_str(), L"wb");
#else
    std::FILE* file = std::fopen(utf8Path.c_str(), "wb");
#endif
    if (file == nullptr)
        return false;

    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    const bool regular = isRegularFile(file);
    written = std::fclose(file) == 0 && written;

    // A cut-off file would look like a whole one to whoever opens it.
    if (!written && regular)
    {
#if defined(_WIN32)
        _wremove(path.c_str());
#else
        std::remove(utf8Path.c_str());
#endif
    }
    return written;
}

}  // namespace Dravlin::Platform
