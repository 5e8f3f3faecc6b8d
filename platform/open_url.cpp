#include "platform/open_url.h"

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <thread>

extern char** environ;
#endif

namespace Dravlin::Platform {

#if defined(_WIN32)
bool openUrl(const std::string& url)
{
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

bool openUrlStartedReapers()
{
    return false;
}
#else
namespace {
std::atomic<bool> reaperStarted{false};
}  // namespace

bool openUrl(const std::string& url)
{
    if (url.empty())
        return false;
    // The address is one argument of its own: nothing in it is read by a shell.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open may wait for the browser; its end is collected off the UI thread.
    reaperStarted = true;
    try
    {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        }).detach();
    }
    catch (...)
    {
        // Without a thread the child is left for the process to collect.
    }
    return true;
}

bool openUrlStartedReapers()
{
    return reaperStarted.load();
}
#endif

}  // namespace Dravlin::Platform
