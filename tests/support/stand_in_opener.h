#pragma once

// A folder of the test's own put alone on PATH for one scope, with a stand-in for xdg-open in
// it that notes its arguments, one a line. Made without the stand-in, PATH has no xdg-open.

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Dravlin::Testing {

class StandInOpener
{
public:
    explicit StandInOpener(bool withOpener = true);

    const std::filesystem::path& folder() const { return bin.path(); }
    // The whole lines noted so far, once `count` of them arrived (or when the wait is up):
    // the stand-in runs on its own.
    std::vector<std::string> opened(std::size_t count) const;

private:
    TempFolder bin{"tonquil-opener"};
    std::filesystem::path record = bin.path() / "opened.txt";
    ScopedEnvironment path{"PATH", bin.path().string()};
};

}  // namespace Dravlin::Testing
