#include "tests/support/missing_tool.h"

#include "tests/support/scoped_environment.h"

#include <filesystem>

namespace Dravlin::Testing {

bool missingToolsFail()
{
    const auto required = environmentValue("TONQUIL_REQUIRE_TOOLS");
    if (required && *required == "1")
        return true;
    const auto ci = environmentValue("CI");
    return ci && !ci->empty() && *ci != "0" && *ci != "false";
}

std::string findOnPath(const std::string& program)
{
#if defined(_WIN32)
    const char separator = ';';
#else
    const char separator = ':';
#endif
    const std::string path = environmentValue("PATH").value_or("");
    size_t begin = 0;
    while (begin <= path.size())
    {
        size_t end = path.find(separator, begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin)
        {
            std::error_code error;
            const std::filesystem::path candidate =
                std::filesystem::path(path.substr(begin, end - begin)) / program;
            if (std::filesystem::is_regular_file(candidate, error))
                return candidate.string();
        }
        begin = end + 1;
    }
    return {};
}

}  // namespace Dravlin::Testing
