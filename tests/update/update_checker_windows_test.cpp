// The Windows form's update check under wine, against the servers of loopback_servers.py.

#include "update/update_checker.h"

#include "tests/update/loopback_servers.h"
#include "tests/update/version_reply_cases.h"
#include "update/update_endpoint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Dravlin {

static void PrintTo(UpdateStatus status, std::ostream* out)
{
    *out << "UpdateStatus " << static_cast<int32_t>(status);
}

namespace {

using Testing::httpUrl;
using Testing::invalidServer;
using Testing::redirectPath;
using Testing::replyPath;

TEST(UpdateChecker, ReadsTheServersVersionAndComparesIt)
{
    const UpdateChecker checker(kUpdateUserAgent);
    for (const Testing::VersionReplyCase& c : Testing::versionReplyCases())
    {
        const UpdateCheckResult result = checker.check(httpUrl(replyPath(200, c.body)), kCurrentVersionText);
        EXPECT_EQ(result.status, c.status) << '"' << c.body << '"';
        EXPECT_EQ(result.message, c.message) << '"' << c.body << '"';
    }
}

TEST(UpdateChecker, OnlyAFinal200IsRead)
{
    const std::string version = replyPath(200, "1.0.2.0\r\n");
    struct Case
    {
        std::string path;
        UpdateStatus status;
        std::string message;
    };
    const Case cases[] = {
        {redirectPath(301, version), UpdateStatus::NewerAvailable, "1.0.2.0"},
        {redirectPath(302, redirectPath(301, version)), UpdateStatus::NewerAvailable, "1.0.2.0"},
        {redirectPath(307, httpUrl(version)), UpdateStatus::NewerAvailable, "1.0.2.0"},
        {replyPath(404, "1.0.2.0"), UpdateStatus::Failed, "Incorrect response code status404"},
        {replyPath(500, "oops"), UpdateStatus::Failed, "Incorrect response code status500"},
        {replyPath(204, ""), UpdateStatus::Failed, "Incorrect response code status204"},
        {replyPath(301, "a redirect without a Location"), UpdateStatus::Failed,
         "Incorrect response code status301"},
        {redirectPath(302, replyPath(404, "")), UpdateStatus::Failed, "Incorrect response code status404"},
    };
    const UpdateChecker checker(kUpdateUserAgent);
    for (const Case& c : cases)
    {
        const UpdateCheckResult result = checker.check(httpUrl(c.path), kCurrentVersionText);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.message, c.message) << c.path;
    }
}

TEST(UpdateChecker, SendsTheProductsAgentAndNoLinesOfItsOwn)
{
    // The echoed head is no version, so the checker's message quotes it, trailing line end trimmed.
    const UpdateCheckResult result =
        UpdateChecker(kUpdateUserAgent).check(httpUrl(Testing::kEchoPath), kCurrentVersionText);
    EXPECT_EQ(result.status, UpdateStatus::Failed);
    EXPECT_EQ(result.message, invalidServer("GET /echo HTTP/1.1\r\n"
                                            "Host: "
                                            + Testing::httpHostAndPort()
                                            + "\r\n"
                                              "User-Agent: Tonquil VST 1.0\r\n"
                                              "Accept: */*"));
}

// No untrusted certificate among them: without a file of trusted certificates wine's Schannel
// accepts any (HttpClientTls shows the checks that wine can).
TEST(UpdateChecker, NoResponseMeansUnableToReachServer)
{
    const std::string urls[] = {Testing::refusingUrl(kUpdateTextPath), "", "http://[::1"};
    const UpdateChecker checker(kUpdateUserAgent);
    for (const std::string& url : urls)
    {
        const UpdateCheckResult result = checker.check(url, kCurrentVersionText);
        EXPECT_EQ(result.status, UpdateStatus::Failed) << url;
        EXPECT_EQ(result.message, "Unable to reach server") << url;
    }
}

TEST(UpdateChecker, ChecksMayRunAtOnceOnOneChecker)
{
    const std::string newer = httpUrl(replyPath(200, "1.0.2.0"));
    const std::string same = httpUrl(replyPath(200, "1.0.1.1"));
    const UpdateChecker checker(kUpdateUserAgent);

    std::vector<UpdateCheckResult> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&, i] { results[i] = checker.check(i % 2 == 0 ? newer : same, kCurrentVersionText); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].status, i % 2 == 0 ? UpdateStatus::NewerAvailable : UpdateStatus::UpToDate) << i;
}

}  // namespace
}  // namespace Dravlin
