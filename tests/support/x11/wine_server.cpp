#include "tests/support/x11/wine_server.h"

#include "tests/support/x11/xvfb_server.h"

#include <cstdlib>

namespace Dravlin::Testing {

void stopWineServer(const std::string& prefix)
{
    if (prefix.empty())
        return;
    const char* configured = std::getenv("TONQUIL_WINESERVER");
    const std::string server = configured && *configured ? configured : "/usr/lib/wine/wineserver";
    for (const char* how : {"-k", "-w"})
    {
        const pid_t pid = spawnProgram(server, {how}, {"WINEPREFIX=" + prefix});
        if (pid > 0)
            waitOrKill(pid, 30000);
    }
}

}  // namespace Dravlin::Testing
