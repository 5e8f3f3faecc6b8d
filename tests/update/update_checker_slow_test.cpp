#include "update/update_checker.h"

#include "tests/support/http/http_test_server.h"
#include "update/update_endpoint.h"

#include <gtest/gtest.h>

namespace Dravlin {
namespace {

// Takes the full time limit of a check (15 s).
TEST(UpdateCheckerSlow, ServerThatStallsIsGivenUpOnAfterTheTimeLimit)
{
    Testing::HttpTestServer server;
    server.setReply(kUpdateTextPath, Testing::stallingReply("1.0.2.0\r\n", 3));

    const UpdateCheckResult result =
        UpdateChecker(kUpdateUserAgent).check(server.url(kUpdateTextPath), kCurrentVersionText);
    EXPECT_EQ(result.status, UpdateStatus::Failed);
    EXPECT_EQ(result.message, "Unable to reach server");
    EXPECT_EQ(server.stalledBytesSent(), 3u);
}

}  // namespace
}  // namespace Dravlin
