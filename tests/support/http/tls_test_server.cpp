#include "tests/support/http/tls_test_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char** environ;

namespace Dravlin::Testing {

namespace {

// Starts openssl with the arguments; its stdin and stderr are /dev/null and its stdout goes
// to stdoutFd, or to /dev/null when that is -1.
pid_t spawnOpenssl(const std::vector<std::string>& arguments, int stdoutFd)
{
    std::vector<char*> argv;
    std::string program = TONQUIL_TEST_OPENSSL;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "posix_spawn openssl");
    return pid;
}

int waitForExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TlsTestServer::TlsTestServer()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tonquil-tls-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    directory = pattern;

    try
    {
        const pid_t maker = spawnOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                          "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                                          "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                          "-keyout", directory + "/key.pem", "-out", certificatePath()},
                                         -1);
        if (waitForExit(maker) != 0)
            throw std::runtime_error("openssl req could not make a certificate");

        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe2");
        serverOutput = pipeFds[0];
        try
        {
            serverPid = spawnOpenssl({"s_server", "-accept", "127.0.0.1:0", "-cert", certificatePath(),
                                      "-key", directory + "/key.pem", "-www"},
                                     pipeFds[1]);
        }
        catch (...)
        {
            close(pipeFds[1]);
            throw;
        }
        close(pipeFds[1]);

        // s_server prints "ACCEPT 127.0.0.1:<port>" once it listens.
        std::string line;
        char c = 0;
        while (true)
        {
            const ssize_t got = read(serverOutput, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                throw std::runtime_error("openssl s_server ended before it listened: " + line);
            if (c != '\n')
            {
                line += c;
                continue;
            }
            if (line.rfind("ACCEPT ", 0) == 0)
                break;
            line.clear();
        }
        const size_t colon = line.rfind(':');
        const long port = colon == std::string::npos ? 0 : std::strtol(line.c_str() + colon + 1, nullptr, 10);
        if (port <= 0 || port > 65535)
            throw std::runtime_error("unexpected openssl s_server output: " + line);
        boundPort = static_cast<uint16_t>(port);
    }
    catch (...)
    {
        stop();
        throw;
    }
}

TlsTestServer::~TlsTestServer()
{
    stop();
}

void TlsTestServer::stop()
{
    if (serverPid > 0)
    {
        kill(serverPid, SIGTERM);
        waitForExit(serverPid);
        serverPid = -1;
    }
    // Kept open until the server is gone: s_server must not write into a closed pipe.
    if (serverOutput >= 0)
    {
        close(serverOutput);
        serverOutput = -1;
    }
    unlink((directory + "/key.pem").c_str());
    unlink(certificatePath().c_str());
    rmdir(directory.c_str());
}

std::string TlsTestServer::url(const std::string& path) const
{
    return "https://127.0.0.1:" + std::to_string(boundPort) + path;
}

}  // namespace Dravlin::Testing
