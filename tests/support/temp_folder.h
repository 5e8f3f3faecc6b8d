#pragma once

#include <filesystem>
#include <string>

namespace Dravlin::Testing {

// A new, empty folder under the system's temporary folder, removed with everything in it when
// the object goes. Its name is the prefix and a random part: the tests run in parallel
// processes. Throws std::filesystem::filesystem_error when no folder can be made.
class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix = "tonquil");
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace Dravlin::Testing
