#include "update/update_checker.h"

#include "tests/update/test_servers.h"
#include "update/update_endpoint.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Dravlin {
namespace {

// Takes the full time limit of a check (15 s).
TEST(UpdateCheckerSlow, ServerThatStallsIsGivenUpOnAfterTheTimeLimit)
{
    Testing::TestServers servers;
    const std::string url = servers.url(servers.stall("1.0.2.0\r\n", 3));

    const auto start = std::chrono::steady_clock::now();
    const UpdateCheckResult result = UpdateChecker(kUpdateUserAgent).check(url, kCurrentVersionText);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.status, UpdateStatus::Failed);
    EXPECT_EQ(result.message, "Unable to reach server");
    EXPECT_EQ(servers.stalledBytesSent(), 3u);
    EXPECT_GE(waited, std::chrono::milliseconds(14500));  // the limit, not an early failure
}

}  // namespace
}  // namespace Dravlin
