#include "tests/support/x11/process_counts.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

namespace Dravlin::Testing {

int openDescriptorCount()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd"))
    {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count - 3;  // ".", ".." and the directory's own descriptor
}

int sharedMemorySegmentCount()
{
    std::FILE* list = std::fopen("/proc/sysvipc/shm", "r");
    if (!list)
        return 0;
    char line[512];
    int count = 0;
    if (std::fgets(line, sizeof line, list))  // the column names
    {
        while (std::fgets(line, sizeof line, list))
        {
            long key, id, perms, size, creator = 0;
            if (std::sscanf(line, "%ld %ld %lo %ld %ld", &key, &id, &perms, &size, &creator) == 5
                && creator == ::getpid())
                ++count;
        }
    }
    std::fclose(list);
    return count;
}

}  // namespace Dravlin::Testing
