#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace Dravlin::Testing {

// Header lines of a request head as the server received it, without the request line.
inline std::vector<std::string> headerLines(const std::string& head)
{
    std::vector<std::string> lines;
    std::istringstream in(head);
    std::string line;
    std::getline(in, line);  // request line
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

}  // namespace Dravlin::Testing
