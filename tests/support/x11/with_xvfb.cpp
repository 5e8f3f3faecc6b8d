// Runs a command with an X server of its own, for Windows test programs run under wine that
// open windows:
//
//   tonquil-with-xvfb [--wine-prefix DIR] -- COMMAND [ARGS...]
//
// Starts Xvfb, runs the command with DISPLAY naming it, and answers the command's exit
// status. With --wine-prefix the prefix's wine server is ended before Xvfb stops: it, and
// the desktop process it keeps, belong to this display. When Xvfb cannot start, the command
// runs without a display and TONQUIL_NO_DISPLAY says why, so that its tests can end as a
// missing tool does (tests/support/missing_tool.h), and listing its tests still works.

#include "tests/support/x11/wine_server.h"
#include "tests/support/x11/xvfb_server.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

using namespace Dravlin::Testing;

int main(int argc, char** argv)
{
    std::string prefix;
    int first = 1;
    for (; first < argc; ++first)
    {
        const std::string arg = argv[first];
        if (arg == "--wine-prefix" && first + 1 < argc)
            prefix = argv[++first];
        else if (arg == "--")
        {
            ++first;
            break;
        }
        else
            break;
    }
    if (first >= argc)
    {
        std::fprintf(stderr, "usage: tonquil-with-xvfb [--wine-prefix DIR] -- COMMAND [ARGS...]\n");
        return 2;
    }
    int status = 1;
    {
        XvfbServer server;
        std::vector<std::string> environment;
        if (server.display().empty())
            environment = {"TONQUIL_NO_DISPLAY=" + server.problem()};
        else
            environment = {"DISPLAY=" + server.display()};
        const pid_t child =
            spawnProgram(argv[first], std::vector<std::string>(argv + first + 1, argv + argc), environment);
        if (child < 0)
        {
            std::fprintf(stderr, "tonquil-with-xvfb: cannot run %s\n", argv[first]);
            return 1;
        }
        int raw = 0;
        while (::waitpid(child, &raw, 0) < 0 && errno == EINTR)
        {
        }
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        stopWineServer(prefix);
    }
    return status;
}
