#include "tests/support/stand_in_opener.h"

#include "tests/support/wait_until.h"

#include <fstream>

namespace Dravlin::Testing {

namespace fs = std::filesystem;

StandInOpener::StandInOpener(bool withOpener)
{
    if (!withOpener)
        return;
    const fs::path opener = bin.path() / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
                          << "'; done\n";
    fs::permissions(opener, fs::perms::owner_all);
}

std::vector<std::string> StandInOpener::opened(std::size_t count) const
{
    std::vector<std::string> lines;
    waitUntil([&] {
        lines.clear();
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
        {
            if (in.eof())
                break;  // a line still being written
            lines.push_back(line);
        }
        return lines.size() >= count;
    });
    return lines;
}

}  // namespace Dravlin::Testing
