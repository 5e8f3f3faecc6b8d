#pragma once

// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd),
// started and stopped within time-outs.

#include <string>
#include <vector>

#include <sys/types.h>

namespace Dravlin::Testing {

class XvfbServer
{
public:
    // Starts Xvfb with one screen of the size given (pixels, depth 24). When it cannot
    // start, display() is empty and problem() says why.
    explicit XvfbServer(int width = 2560, int height = 1600,
                        const std::vector<std::string>& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty.
    const std::string& display() const { return name; }
    const std::string& problem() const { return failure; }

private:
    pid_t pid = -1;
    std::string name;
    std::string failure;
};

// Runs a program with arguments and environment additions; the child's pid, or -1. Its
// standard output goes to outFd when that is not -1, its standard input comes from inFd.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, int inFd = -1, int outFd = -1);
// Waits at most timeoutMs for the child; its exit status (as waitpid gives it), or -1 when
// it is still running, in which case it is killed.
int waitOrKill(pid_t pid, int timeoutMs);

}  // namespace Dravlin::Testing
