#include "platform/temp_directory.h"

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::ScopedEnvironment;

TEST(TempDirectory, TheSystemsFolderEndingInABackslash)
{
    const std::string path = tempDirectoryPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '\\');
    EXPECT_TRUE(fs::is_directory(fs::u8path(path))) << path;
}

// A path of the given length in UTF-16 units, not ending in a backslash.
std::string pathOfLength(size_t length)
{
    std::string path = "C:\\tonquil";
    while (path.size() < length)
        path += path.size() + 100 < length ? "\\" + std::string(99, 'x') : std::string(1, 'y');
    return path;
}

// The system reads TMP, then TEMP, then USERPROFILE, and adds the backslash; a result longer
// than MAX_PATH (260 units with the terminating zero) gives none.
TEST(TempDirectory, TmpThenTempAsUtf8OrNoneWhenTooLong)
{
    Testing::TempFolder parent("tonquil-temp");
    // "Tonquil Prüfung ✓": the check mark is in no ANSI code page.
    const char* name = "Tonquil Pr\xC3\xBC"
                       "fung \xE2\x9C\x93";
    const std::string folder = (parent.path() / fs::u8path(name)).u8string();
    const std::string other = (parent.path() / fs::u8path("Zweiter Ordner \xC3\xA9")).u8string();
    fs::create_directory(fs::u8path(folder));
    fs::create_directory(fs::u8path(other));
    const std::optional<std::string> profile = Testing::environmentValue("USERPROFILE");
    ASSERT_TRUE(profile);

    const struct
    {
        const char* name;
        std::optional<std::string> tmp;
        std::optional<std::string> temp;
        std::string expected;
    } cases[] = {
        {"TMP", folder, std::nullopt, folder + "\\"},
        {"TMP ending in a backslash", folder + "\\", std::nullopt, folder + "\\"},
        {"TMP before TEMP", folder, other, folder + "\\"},
        {"TEMP without TMP", std::nullopt, other, other + "\\"},
        {"neither", std::nullopt, std::nullopt, *profile + "\\"},
        {"the longest that fits", pathOfLength(258), std::nullopt, pathOfLength(258) + "\\"},
        {"one unit too long", pathOfLength(259), std::nullopt, "./"},
        {"far too long", pathOfLength(300), std::nullopt, "./"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedEnvironment tmp("TMP", c.tmp);
        ScopedEnvironment temp("TEMP", c.temp);
        EXPECT_EQ(tempDirectoryPath(), c.expected);
    }
}

}  // namespace
}  // namespace Dravlin::Platform
