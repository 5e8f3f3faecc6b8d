#include "tests/support/temp_folder.h"

#include <random>
#include <system_error>

namespace Dravlin::Testing {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix)
{
    const fs::path parent = fs::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const fs::path candidate = parent / (prefix + "-" + std::to_string(random() % 1000000000));
        // False without an error: the name is taken.
        if (fs::create_directory(candidate, error))
        {
            path_ = candidate;
            return;
        }
        if (error)
            break;
    }
    throw fs::filesystem_error("cannot make a temporary folder", parent, error);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace Dravlin::Testing
