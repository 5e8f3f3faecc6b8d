#include "platform/file_write.h"

#include "platform/file_open.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

namespace Dravlin::Platform {

namespace {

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
    std::FILE* file = openFile(utf8Path, "wb");
    if (file == nullptr)
        return false;

    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    const bool regular = isRegularFile(file);
    written = std::fclose(file) == 0 && written;

    // A cut-off file would look like a whole one to whoever opens it.
    if (!written && regular)
        removeFile(utf8Path);
    return written;
}

}  // namespace Dravlin::Platform
