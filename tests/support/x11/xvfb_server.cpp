#include "tests/support/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace Dravlin::Testing {

namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 5000;

bool findProgram(const std::string& name, std::string& path)
{
    if (name.find('/') != std::string::npos)
    {
        path = name;
        return ::access(name.c_str(), X_OK) == 0;
    }
    const char* search = std::getenv("PATH");
    std::string dirs = search ? search : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size())
    {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
        {
            path = candidate;
            return true;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

}  // namespace

pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, int inFd, int outFd)
{
    std::string path;
    if (!findProgram(program, path))
        return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& added : environment)
            replaced = replaced || entry.compare(0, added.find('=') + 1, added, 0, added.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // fork and exec rather than posix_spawn: the child asks to be ended with its parent, so
    // that a test that crashes or is killed leaves no X server or host behind.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        if (inFd >= 0)
            ::dup2(inFd, 0);
        if (outFd >= 0)
            ::dup2(outFd, 1);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

int waitOrKill(pid_t pid, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;)
    {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

XvfbServer::XvfbServer(int width, int height, const std::vector<std::string>& extraArguments)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
    {
        failure = "no pipe";
        return;
    }
    // The write end must reach Xvfb: a copy without close-on-exec.
    const int writeEnd = ::fcntl(fds[1], F_DUPFD, 10);
    ::close(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments = {
        "-displayfd", std::to_string(writeEnd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
        "-nocursor"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    pid = spawnProgram("Xvfb", arguments, {});
    ::close(writeEnd);
    if (pid < 0)
    {
        ::close(fds[0]);
        failure = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (number.empty() || number.back() != '\n')
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (number.empty() || number.back() != '\n')
    {
        failure = "Xvfb did not start within " + std::to_string(kStartTimeoutMs / 1000) + " s";
        ::kill(pid, SIGTERM);
        waitOrKill(pid, kStopTimeoutMs);
        pid = -1;
        return;
    }
    number.pop_back();
    name = ":" + number;
}

XvfbServer::~XvfbServer()
{
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        waitOrKill(pid, kStopTimeoutMs);
    }
}

}  // namespace Dravlin::Testing
