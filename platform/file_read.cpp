#include "platform/file_read.h"

#include "platform/file_open.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace Dravlin::Platform {

namespace {

// The size of an open regular file; -1 for anything else (a folder, a pipe, a device).
long long regularFileSize(std::FILE* file)
{
#if defined(_WIN32)
    struct _stat64 info;
    if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFREG) == 0)
        return -1;
#else
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
#endif
    return static_cast<long long>(info.st_size);
}

}  // namespace

bool readFileBytes(const std::string& utf8Path, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::FILE* file = openFile(utf8Path, "rb");
    if (!file)
        return false;
    const long long size = regularFileSize(file);
    bool read = size >= 0 && static_cast<unsigned long long>(size) <= maxBytes;
    if (read)
    {
        bytes.resize(static_cast<size_t>(size));
        read = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // A file that grew while it was read is read to the size it had.
    }
    std::fclose(file);
    if (!read)
        bytes.clear();
    return read;
}

}  // namespace Dravlin::Platform
