#include "platform/open_url.h"

#include "tests/support/stand_in_opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Dravlin::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::StandInOpener;

TEST(OpenUrl, StartsXdgOpenWithTheAddressAsOneArgument)
{
    StandInOpener opener;
    // Nothing in the address reaches a shell.
    const std::string url = "https://www.dravlin.example/plugins/?a=1&b=$(touch x);`id` \"'";
    EXPECT_TRUE(openUrl(url));
    EXPECT_EQ(opener.opened(1), std::vector<std::string>{url});
    EXPECT_TRUE(openUrlStartedReapers());
    EXPECT_FALSE(fs::exists(opener.folder() / "x"));
}

TEST(OpenUrl, FalseWithoutXdgOpen)
{
    StandInOpener nothing(false);
    EXPECT_FALSE(openUrl("https://www.dravlin.example/"));
    EXPECT_FALSE(openUrl(""));
}

}  // namespace
}  // namespace Dravlin::Platform
