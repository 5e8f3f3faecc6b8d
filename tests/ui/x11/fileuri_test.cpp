#include "ui/x11/fileuri.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Ui {
namespace {

TEST(FileUri, AbsolutePathPercentEncoded)
{
    struct Case
    {
        std::string path;
        std::string uri;
    } cases[] = {
        {"/tmp/take.mid", "file:///tmp/take.mid"},
        {"/tmp/vstMIDI{0A1B-22}.mid", "file:///tmp/vstMIDI%7B0A1B-22%7D.mid"},
        {"/home/a b/c~d_e.f", "file:///home/a%20b/c~d_e.f"},
        {"/tmp/\xC3\xBC\xE2\x82\xAC", "file:///tmp/%C3%BC%E2%82%AC"},
        {"/tmp/100%#?&+;=", "file:///tmp/100%25%23%3F%26%2B%3B%3D"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileUriFromPath(c.path), c.uri) << c.path;
}

TEST(FileUri, RelativePathFromTheCurrentDirectory)
{
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(fileUriFromPath("./x.mid"), fileUriFromPath(cwd + "/x.mid"));
    EXPECT_EQ(fileUriFromPath("x.mid").compare(0, 8, "file:///"), 0);
}

}  // namespace
}  // namespace Ui
