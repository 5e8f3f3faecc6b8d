#include "platform/file_write.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class FileWrite : public ::testing::Test
{
protected:
    std::set<fs::path> entries() const
    {
        std::set<fs::path> out;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            out.insert(entry.path());
        return out;
    }

    static Bytes contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    Testing::TempFolder folder{"tonquil-write"};
    const fs::path dir = folder.path();
};

Bytes everyByteValue()
{
    Bytes bytes;
    for (int i = 0; i < 256 * 4; ++i)
        bytes.push_back(uint8_t(i));
    return bytes;
}

TEST_F(FileWrite, WritesTheBytesUnchanged)
{
    const fs::path path = dir / "take.mid";
    const Bytes bytes = everyByteValue();  // line ends and NULs included
    ASSERT_TRUE(writeFileBytes(path.u8string(), bytes));
    EXPECT_EQ(contents(path), bytes);
}

TEST_F(FileWrite, EmptiesAnExistingFileFirst)
{
    const fs::path path = dir / "take.mid";
    ASSERT_TRUE(writeFileBytes(path.u8string(), everyByteValue()));
    ASSERT_TRUE(writeFileBytes(path.u8string(), {1, 2, 3}));
    EXPECT_EQ(contents(path), (Bytes{1, 2, 3}));
    ASSERT_TRUE(writeFileBytes(path.u8string(), {}));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileWrite, OpensTheUtf8PathAsSuch)
{
    // "Täke – 雪 🎹.mid": on Windows the letters outside the ANSI code page, and the one
    // outside the BMP, need the UTF-16 path.
    const fs::path path = dir / fs::u8path("T\xC3\xA4ke \xE2\x80\x93 \xE9\x9B\xAA \xF0\x9F\x8E\xB9.mid");
    ASSERT_TRUE(writeFileBytes(path.u8string(), {0x4D, 0x54}));
    EXPECT_EQ(contents(path), (Bytes{0x4D, 0x54}));
    EXPECT_EQ(entries(), std::set<fs::path>{path});
}

TEST_F(FileWrite, FailsAndLeavesNothingWhenThePathCannotBeOpened)
{
    fs::create_directory(dir / "folder");
    const struct
    {
        const char* name;
        std::string path;
    } cases[] = {
        {"folder that does not exist", (dir / "missing" / "take.mid").u8string()},
        {"a directory", (dir / "folder").u8string()},
        {"empty path", ""},
        {"NUL inside the path", (dir / "take").u8string() + std::string(1, '\0') + ".mid"},
#if defined(_WIN32)
        // Any bytes name a file on Linux; on Windows the path must convert to UTF-16.
        {"not UTF-8", (dir / "take").u8string() + "\xFF.mid"},
        {"a lone surrogate in UTF-8", (dir / "take").u8string() + "\xED\xA0\x80.mid"},
#endif
    };
    const auto before = entries();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writeFileBytes(c.path, {1, 2, 3}));
        EXPECT_EQ(entries(), before);
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

#if !defined(_WIN32)
// A file size limit and a full device: Linux's ways to make a write fail.
TEST_F(FileWrite, RemovesAFileCutOffByAFailedWrite)
{
    const fs::path path = dir / "take.mid";
    // A file size limit makes the write fail part of the way; the signal it raises is ignored
    // so that the failure comes back as an error.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = writeFileBytes(path.u8string(), Bytes(1 << 16, 0x55));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileWrite, KeepsADeviceThatFailsTheWrite)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(writeFileBytes("/dev/full", {1, 2, 3}));
    EXPECT_TRUE(fs::exists("/dev/full"));
}
#endif

}  // namespace
}  // namespace Dravlin::Platform
