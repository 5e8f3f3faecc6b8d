#include "tests/support/thread_count.h"

#if defined(_WIN32)
#include <windows.h>

#include <tlhelp32.h>
#else
#include <filesystem>
#endif

namespace Dravlin::Testing {

#if defined(_WIN32)
std::size_t threadsOfThisProcess()
{
    // The snapshot lists the threads of every process.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++count;
    }
    CloseHandle(snapshot);
    return count;
}
#else
std::size_t threadsOfThisProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}
#endif

}  // namespace Dravlin::Testing
