#include "update/update_checker.h"

#include "tests/support/http/http_test_server.h"
#include "tests/support/http/tls_test_server.h"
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

using Testing::HttpTestServer;
using Testing::invalidServer;
using Testing::notNewer;

TEST(UpdateChecker, ReadsTheServersVersionAndComparesIt)
{
    const std::vector<Testing::VersionReplyCase> cases = Testing::versionReplyCases();
    HttpTestServer server;
    const UpdateChecker checker(kUpdateUserAgent);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const std::string path = "/case/" + std::to_string(i);
        server.setReply(path, Testing::textReply(200, cases[i].body));
        const UpdateCheckResult result = checker.check(server.url(path), kCurrentVersionText);
        EXPECT_EQ(result.status, cases[i].status) << '"' << cases[i].body << '"';
        EXPECT_EQ(result.message, cases[i].message) << '"' << cases[i].body << '"';
    }
}

TEST(UpdateChecker, AnyBodyIsHandled)
{
    HttpTestServer server;
    std::string noise(3 * 1024 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    const std::string longVersion = std::string(2 * 1024 * 1024, '9') + ".0.0.0\r\n";
    server.setReply("/noise", Testing::textReply(200, noise));
    server.setReply("/long", Testing::textReply(200, longVersion));

    const UpdateChecker checker(kUpdateUserAgent);
    EXPECT_EQ(checker.check(server.url("/noise"), "1.0.1.1").message, invalidServer(noise));
    const UpdateCheckResult result = checker.check(server.url("/long"), "1.0.1.1");
    EXPECT_EQ(result.status, UpdateStatus::Failed);
    EXPECT_EQ(result.message, invalidServer(longVersion.substr(0, longVersion.size() - 2)));
}

TEST(UpdateChecker, OnlyAFinal200IsRead)
{
    HttpTestServer server;
    server.setReply("/version", Testing::textReply(200, "1.0.2.0\r\n"));
    server.setReply("/moved", Testing::redirectReply(301, "/version", "moved"));
    server.setReply("/found", Testing::redirectReply(302, "/moved", "found"));
    server.setReply("/missing", Testing::textReply(404, "1.0.2.0"));
    server.setReply("/broken", Testing::textReply(500, "oops"));
    server.setReply("/nothing", Testing::textReply(204, ""));
    server.setReply("/nowhere", Testing::textReply(301, "a redirect without a Location"));

    struct Case
    {
        const char* path;
        UpdateStatus status;
        const char* message;
    };
    const Case cases[] = {
        {"/moved", UpdateStatus::NewerAvailable, "1.0.2.0"},
        {"/found", UpdateStatus::NewerAvailable, "1.0.2.0"},
        {"/missing", UpdateStatus::Failed, "Incorrect response code status404"},
        {"/broken", UpdateStatus::Failed, "Incorrect response code status500"},
        {"/nothing", UpdateStatus::Failed, "Incorrect response code status204"},
        {"/nowhere", UpdateStatus::Failed, "Incorrect response code status301"},
    };
    const UpdateChecker checker(kUpdateUserAgent);
    for (const Case& c : cases)
    {
        const UpdateCheckResult result = checker.check(server.url(c.path), kCurrentVersionText);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.message, c.message) << c.path;
    }
}

TEST(UpdateChecker, NoResponseMeansUnableToReachServer)
{
    const Testing::RefusingPort refusing;
    const Testing::TlsTestServer untrusted;
    const std::string urls[] = {refusing.url(kUpdateTextPath), untrusted.url(kUpdateTextPath), "",
                                "http://[::1"};
    const UpdateChecker checker(kUpdateUserAgent);
    for (const std::string& url : urls)
    {
        const UpdateCheckResult result = checker.check(url, kCurrentVersionText);
        EXPECT_EQ(result.status, UpdateStatus::Failed) << url;
        EXPECT_EQ(result.message, "Unable to reach server") << url;
    }
}

TEST(UpdateChecker, CurrentVersionMustBeAVersionToo)
{
    HttpTestServer server;
    server.setReply("/good", Testing::textReply(200, "1.0.2.0"));
    server.setReply("/bad", Testing::textReply(200, "1.0.2"));

    const UpdateChecker checker(kUpdateUserAgent);
    struct Case
    {
        const char* path;
        std::string current;
        std::string message;
    };
    const Case cases[] = {
        {"/good", "1.0.1", "Invalid current version format: \"1.0.1\""},
        {"/good", "1.0.1.1\r\n", "Invalid current version format: \"1.0.1.1\r\n\""},
        {"/good", "", "Invalid current version format: \"\""},
        {"/bad", "1.0.1", invalidServer("1.0.2")},  // the server's text is judged first
    };
    for (const Case& c : cases)
    {
        const UpdateCheckResult result = checker.check(server.url(c.path), c.current);
        EXPECT_EQ(result.status, UpdateStatus::Failed) << c.current;
        EXPECT_EQ(result.message, c.message) << c.current;
    }
    EXPECT_EQ(checker.check(server.url("/good"), "1.0.2.0").message,
              "Server version (1.0.2.0) is not newer than current (1.0.2.0)");
}

TEST(UpdateChecker, SendsItsUserAgentAndNoLinesOfItsOwn)
{
    HttpTestServer server;
    server.setReply(kUpdateTextPath, Testing::textReply(200, "1.0.2.0"));

    const UpdateChecker checker("Checker Agent 3");
    EXPECT_EQ(checker.check(server.url(kUpdateTextPath), kCurrentVersionText).status,
              UpdateStatus::NewerAvailable);
    const std::vector<std::string> heads = server.requestHeads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], std::string("GET ") + kUpdateTextPath
                            + " HTTP/1.1\r\n"
                              "Host: 127.0.0.1:"
                            + std::to_string(server.port())
                            + "\r\n"
                              "User-Agent: Checker Agent 3\r\n"
                              "Accept: */*\r\n");
}

TEST(UpdateChecker, ChecksMayRunAtOnceOnOneChecker)
{
    HttpTestServer server;
    server.setReply("/newer", Testing::textReply(200, "1.0.2.0"));
    server.setReply("/same", Testing::textReply(200, "1.0.1.1"));
    const UpdateChecker checker(kUpdateUserAgent);

    std::vector<UpdateCheckResult> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            results[i] = checker.check(server.url(i % 2 == 0 ? "/newer" : "/same"), kCurrentVersionText);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].status, i % 2 == 0 ? UpdateStatus::NewerAvailable : UpdateStatus::UpToDate) << i;
}

TEST(UpdateEndpoint, AddressIsHttpsOnTheConfiguredHost)
{
    const std::string address = std::string("https://") + kUpdateHost + kUpdateTextPath;
    EXPECT_EQ(address, "https://" TONQUIL_TEST_UPDATE_HOST "/tonquil/updates/vst/update.txt");
    EXPECT_STREQ(kWebSiteHost, TONQUIL_TEST_WEB_SITE_HOST);
}

}  // namespace
}  // namespace Dravlin
