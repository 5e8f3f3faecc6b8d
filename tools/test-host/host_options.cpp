#include "tools/test-host/host_options.h"

#include <cstdio>
#include <cstdlib>

namespace Dravlin::TestHost {

bool parseHostOptions(int argc, char** argv, HostOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--plugin" && hasValue)
            options.plugin = argv[++i];
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (arg == "--screenshot" && hasValue)
            options.screenshot = argv[++i];
        else if (arg == "--scale" && hasValue)
            options.scale = std::atof(argv[++i]);
        else if (arg == "--size" && hasValue)
        {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2)
                return false;
        }
        else if (arg == "--no-audio")
            options.audio = false;
        else if (arg == "--commands")
            options.commands = true;
        else
            return false;
    }
    return options.scale > 0;
}

const char* hostUsage()
{
    return "usage: tonquil-test-host [--plugin MODULE] [--seconds N] [--screenshot file.png]\n"
           "                         [--scale S] [--size WxH] [--no-audio] [--commands]\n";
}

}  // namespace Dravlin::TestHost
