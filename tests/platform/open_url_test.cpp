#include "platform/open_url.h"

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::ScopedEnvironment;

class OpenUrl : public testing::Test
{
protected:
    void SetUp() override
    {
        bin = folder.path();
        record = bin / "opened.txt";
    }

    // A stand-in for xdg-open that notes its arguments, one a line.
    void installFakeOpener()
    {
        const fs::path opener = bin / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                              << record.string() << "'; done\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    // The noted arguments once the stand-in has written a whole line (it runs on its own).
    std::string waitForRecord()
    {
        std::string text;
        for (int i = 0; i < 500; ++i)
        {
            std::ifstream in(record);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!text.empty() && text.back() == '\n')
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    Testing::TempFolder folder{"tonquil-open-url"};
    fs::path bin;
    fs::path record;
};

TEST_F(OpenUrl, StartsXdgOpenWithTheAddressAsOneArgument)
{
    installFakeOpener();
    ScopedEnvironment path("PATH", bin.string());
    // Nothing in the address reaches a shell.
    const std::string url = "https://www.dravlin.example/plugins/?a=1&b=$(touch x);`id` \"'";
    EXPECT_TRUE(openUrl(url));
    EXPECT_EQ(waitForRecord(), url + "\n");
    EXPECT_TRUE(openUrlStartedReapers());
    EXPECT_FALSE(fs::exists(bin / "x"));
}

TEST_F(OpenUrl, FalseWithoutXdgOpen)
{
    ScopedEnvironment path("PATH", bin.string());
    EXPECT_FALSE(openUrl("https://www.dravlin.example/"));
    EXPECT_FALSE(openUrl(""));
}

}  // namespace
}  // namespace Dravlin::Platform
