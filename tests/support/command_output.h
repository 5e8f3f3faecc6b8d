#pragma once

#include <cstdio>
#include <string>

namespace Dravlin::Testing {

// What a shell command writes to its standard output (tools the tests read files with).
inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

}  // namespace Dravlin::Testing
