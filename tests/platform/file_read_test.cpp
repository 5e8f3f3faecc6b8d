#include "platform/file_read.h"

#include "platform/file_write.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

TEST(FileRead, ReadsWholeFilesAtUtf8PathsWithinTheLimit)
{
    Testing::TempFolder folder("tonquil-read");
    // "Schrift – 雪 🎹.otf": on Windows the letters outside the ANSI code page, and the one
    // outside the BMP, need the UTF-16 path.
    const std::string path =
        (folder.path() / fs::u8path("Schrift \xE2\x80\x93 \xE9\x9B\xAA \xF0\x9F\x8E\xB9.otf")).u8string();
    Bytes every;
    for (int i = 0; i < 256 * 4; ++i)
        every.push_back(uint8_t(i));
    ASSERT_TRUE(writeFileBytes(path, every));
    const std::string empty = (folder.path() / "empty.otf").u8string();
    ASSERT_TRUE(writeFileBytes(empty, {}));

    struct Case
    {
        std::string path;
        size_t maxBytes;
        bool read;
        Bytes bytes;
    } cases[] = {
        {path, every.size(), true, every},
        {path, every.size() - 1, false, {}},
        {empty, 0, true, {}},
        {(folder.path() / "missing.otf").u8string(), 1 << 20, false, {}},
        {folder.path().u8string(), 1 << 20, false, {}},
        {"", 1 << 20, false, {}},
        {std::string("nul\0name", 8), 1 << 20, false, {}},
    };
    for (const Case& c : cases)
    {
        Bytes bytes = {7};  // left empty when nothing is read
        EXPECT_EQ(readFileBytes(c.path, c.maxBytes, bytes), c.read) << c.path << " " << c.maxBytes;
        EXPECT_EQ(bytes, c.bytes) << c.path << " " << c.maxBytes;
    }
}

}  // namespace
}  // namespace Dravlin::Platform
