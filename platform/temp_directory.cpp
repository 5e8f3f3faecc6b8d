#include "platform/temp_directory.h"

#if defined(_WIN32)
#include "platform/text_conversion.h"

#include <windows.h>
#else
#include <sys/stat.h>

#include <cstdlib>
#endif

namespace Dravlin::Platform {

#if defined(_WIN32)
std::string tempDirectoryPath()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, buffer);
    if (length == 0 || length > MAX_PATH)
        return "./";
    return wideToUtf8(std::u16string(reinterpret_cast<const char16_t*>(buffer), length));
}
#else
namespace {
bool isDirectory(const char* path)
{
    struct stat info
    {
    };
    return path && *path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::string tempDirectoryPath()
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string path = isDirectory(fromEnvironment) ? fromEnvironment : (isDirectory("/tmp") ? "/tmp" : "");
    if (path.empty())
        return "./";
    if (path.back() != '/')
        path += '/';
    return path;
}
#endif

}  // namespace Dravlin::Platform
