#pragma once

// The test host's command line, the same on every system:
//   [--plugin MODULE] [--seconds N] [--screenshot file.png] [--scale S] [--size WxH]
//   [--no-audio] [--commands]

#include <string>

namespace Dravlin::TestHost {

struct HostOptions
{
    std::string plugin;
    double seconds = 0;  // 0: until the window goes or the input ends
    std::string screenshot;
    double scale = 1;
    int width = 0;  // a size the host gives the editor after opening it; 0 for none
    int height = 0;
    bool audio = true;
    bool commands = false;
};

// False on an argument it does not know or a scale that is not positive.
bool parseHostOptions(int argc, char** argv, HostOptions& options);
const char* hostUsage();

}  // namespace Dravlin::TestHost
