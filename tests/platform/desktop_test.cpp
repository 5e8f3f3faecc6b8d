// The platform functions behind drag-out file names and web links: the temporary folder,
// GUIDs, UTF-16 text and opening an address.

#include "platform/guid_string.h"
#include "platform/open_url.h"
#include "platform/temp_directory.h"
#include "platform/text_conversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value)
    : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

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
        ScopedEnvironment environment("TMPDIR", c.tmpdir ? c.tmpdir->c_str() : nullptr);
        EXPECT_EQ(tempDirectoryPath(), c.expected) << (c.tmpdir ? *c.tmpdir : "(unset)");
    }
}

TEST(GuidString, VersionFourInBracesUpperCaseAndNew)
{
    const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string guid = makeGuidString();
        ASSERT_EQ(guid.size(), 38u);
        ASSERT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(WideToUtf8, ConvertsEveryPlaneAndReplacesLoneSurrogates)
{
    struct Case
    {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"/tmp/plain", "/tmp/plain"},
        {u"\u00fc\u20ac", "\xc3\xbc\xe2\x82\xac"},
        {u"\U0001F3B9 keys", "\xf0\x9f\x8e\xb9 keys"},      // a surrogate pair
        {std::u16string{0xD83C}, "\xef\xbf\xbd"},             // a high surrogate alone
        {std::u16string{0xDFB9, u'a'}, "\xef\xbf\xbd" "a"},    // a low surrogate alone
        {std::u16string{u'a', 0, u'b'}, std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8);
}

class OpenUrl : public testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of this test's own: the tests run in parallel processes.
        std::string pattern = (fs::path(testing::TempDir()) / "tonquil-open-url-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        bin = pattern;
        record = bin / "opened.txt";
        fs::remove(record);
    }

    // A stand-in for xdg-open that notes its arguments, one a line.
    void installFakeOpener()
    {
        const fs::path opener = bin / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
                              << "'; done\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    std::string waitForRecord()
    {
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void TearDown() override { fs::remove_all(bin); }

    fs::path bin;
    fs::path record;
};

TEST_F(OpenUrl, StartsXdgOpenWithTheAddressAsOneArgument)
{
    installFakeOpener();
    ScopedEnvironment path("PATH", bin.c_str());
    // Nothing in the address reaches a shell.
    const std::string url = "https://www.dravlin.example/plugins/?a=1&b=$(touch x);`id` \"'";
    EXPECT_TRUE(openUrl(url));
    EXPECT_EQ(waitForRecord(), url + "\n");
    EXPECT_TRUE(openUrlStartedReapers());
    EXPECT_FALSE(fs::exists(bin / "x"));
}

TEST_F(OpenUrl, FalseWithoutXdgOpen)
{
    ScopedEnvironment path("PATH", bin.c_str());
    EXPECT_FALSE(openUrl("https://www.dravlin.example/"));
    EXPECT_FALSE(openUrl(""));
}

}  // namespace
}  // namespace Dravlin::Platform
