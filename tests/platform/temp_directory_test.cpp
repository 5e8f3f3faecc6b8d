#include "platform/temp_directory.h"

#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::ScopedEnvironment;

TEST(TempDirectory, TmpdirWhenItIsAFolderElseTmp)
{
    const fs::path folder = fs::path(testing::TempDir()) / "tonquil tmp \xc3\xbc\xe2\x82\xac";
    fs::create_directories(folder);
    const fs::path file = folder / "not-a-folder";
    std::ofstream(file) << "x";
    struct Case
    {
        std::optional<std::string> tmpdir;
        std::string expected;
    } cases[] = {
        {folder.string(), folder.string() + "/"},
        {folder.string() + "/", folder.string() + "/"},
        {file.string(), "/tmp/"},
        {"/nonexistent/folder", "/tmp/"},
        {"", "/tmp/"},
        {std::nullopt, "/tmp/"},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment environment("TMPDIR", c.tmpdir);
        EXPECT_EQ(tempDirectoryPath(), c.expected) << (c.tmpdir ? *c.tmpdir : "(unset)");
    }
}

}  // namespace
}  // namespace Dravlin::Platform
