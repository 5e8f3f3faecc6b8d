// The update check against loopback servers, on Linux and under wine (see test_servers.h).

#include "update/update_checker.h"

#include "tests/update/test_servers.h"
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

using Testing::invalidServer;
using Testing::kCasesCurrentVersion;
using Testing::TestServers;

TEST(UpdateChecker, ReadsTheServersVersionAndComparesIt)
{
    TestServers servers;
    const UpdateChecker checker(kUpdateUserAgent);
    for (const Testing::VersionReplyCase& c : Testing::versionReplyCases())
    {
        const UpdateCheckResult result =
            checker.check(servers.url(servers.reply(200, c.body)), kCasesCurrentVersion);
        EXPECT_EQ(result.status, c.status) << '"' << c.body << '"';
        EXPECT_EQ(result.message, c.message) << '"' << c.body << '"';
    }
}

#ifndef _WIN32
// Bodies of megabytes: only the server in this process can be handed them (under wine a reply
// is spelled out in its path).
TEST(UpdateChecker, AnyBodyIsHandled)
{
    TestServers servers;
    std::string noise(3 * 1024 * 1024, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 131 + 17) & 0xFF);
    const std::string longVersion = std::string(2 * 1024 * 1024, '9') + ".0.0.0\r\n";

    const UpdateChecker checker(kUpdateUserAgent);
    EXPECT_EQ(checker.check(servers.url(servers.reply(200, noise)), kCasesCurrentVersion).message,
              invalidServer(noise));
    const UpdateCheckResult result =
        checker.check(servers.url(servers.reply(200, longVersion)), kCasesCurrentVersion);
    EXPECT_EQ(result.status, UpdateStatus::Failed);
    EXPECT_EQ(result.message, invalidServer(longVersion.substr(0, longVersion.size() - 2)));
}
#endif

TEST(UpdateChecker, OnlyAFinal200IsRead)
{
    TestServers servers;
    const std::string version = servers.reply(200, "1.0.2.0\r\n");
    const std::string moved = servers.redirect(301, version, "moved");
    struct Case
    {
        std::string path;
        UpdateStatus status;
        std::string message;
    };
    const Case cases[] = {
        {moved, UpdateStatus::NewerAvailable, "1.0.2.0"},
        {servers.redirect(302, moved, "found"), UpdateStatus::NewerAvailable, "1.0.2.0"},
        {servers.redirect(307, servers.url(version), "elsewhere"), UpdateStatus::NewerAvailable, "1.0.2.0"},
        {servers.reply(404, "1.0.2.0"), UpdateStatus::Failed, "Incorrect response code status404"},
        {servers.reply(500, "oops"), UpdateStatus::Failed, "Incorrect response code status500"},
        {servers.reply(204, ""), UpdateStatus::Failed, "Incorrect response code status204"},
        {servers.reply(301, "a redirect without a Location"), UpdateStatus::Failed,
         "Incorrect response code status301"},
        {servers.redirect(302, servers.reply(404, ""), "found"), UpdateStatus::Failed,
         "Incorrect response code status404"},
    };
    const UpdateChecker checker(kUpdateUserAgent);
    for (const Case& c : cases)
    {
        const UpdateCheckResult result = checker.check(servers.url(c.path), kCasesCurrentVersion);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.message, c.message) << c.path;
    }
}

TEST(UpdateChecker, NoResponseMeansUnableToReachServer)
{
    TestServers servers;
    std::vector<std::string> urls = {servers.refusingUrl(kUpdateTextPath), "", "http://[::1"};
#ifndef _WIN32
    // Under wine Schannel takes any certificate when no file of trusted ones is named
    // (HttpClientTls shows the checks that wine can).
    urls.push_back(servers.httpsUrl(kUpdateTextPath));
#endif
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
    TestServers servers;
    const std::string good = servers.reply(200, "1.0.2.0");
    const std::string bad = servers.reply(200, "1.0.2");

    const UpdateChecker checker(kUpdateUserAgent);
    struct Case
    {
        std::string path;
        std::string current;
        std::string message;
    };
    const Case cases[] = {
        {good, "1.0.1", "Invalid current version format: \"1.0.1\""},
        {good, "1.0.1.1\r\n", "Invalid current version format: \"1.0.1.1\r\n\""},
        {good, "", "Invalid current version format: \"\""},
        {bad, "1.0.1", invalidServer("1.0.2")},  // the server's text is judged first
    };
    for (const Case& c : cases)
    {
        const UpdateCheckResult result = checker.check(servers.url(c.path), c.current);
        EXPECT_EQ(result.status, UpdateStatus::Failed) << c.current;
        EXPECT_EQ(result.message, c.message) << c.current;
    }
    EXPECT_EQ(checker.check(servers.url(good), "1.0.2.0").message,
              "Server version (1.0.2.0) is not newer than current (1.0.2.0)");
}

TEST(UpdateChecker, SendsItsUserAgentAndNoLinesOfItsOwn)
{
    TestServers servers;
    const std::string path = servers.reply(200, "1.0.2.0");

    const UpdateChecker checker("Checker Agent 3");
    EXPECT_EQ(checker.check(servers.url(path), kCasesCurrentVersion).status, UpdateStatus::NewerAvailable);
    const std::vector<std::string> heads = servers.requestHeads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], "GET " + path
                            + " HTTP/1.1\r\n"
                              "Host: "
                            + servers.hostAndPort()
                            + "\r\n"
                              "User-Agent: Checker Agent 3\r\n"
                              "Accept: */*\r\n");
}

TEST(UpdateChecker, SendsTheProductsAgentAndNoLinesOfItsOwn)
{
    TestServers servers;
    const std::string path = servers.echo();
    // The echoed head is no version, so the checker's message quotes it, trailing line end trimmed.
    const UpdateCheckResult result =
        UpdateChecker(kUpdateUserAgent).check(servers.url(path), kCurrentVersionText);
    EXPECT_EQ(result.status, UpdateStatus::Failed);
    EXPECT_EQ(result.message, invalidServer("GET " + path
                                            + " HTTP/1.1\r\n"
                                              "Host: "
                                            + servers.hostAndPort()
                                            + "\r\n"
                                              "User-Agent: Tonquil VST 1.0\r\n"
                                              "Accept: */*"));
}

TEST(UpdateChecker, ChecksMayRunAtOnceOnOneChecker)
{
    TestServers servers;
    const std::string newer = servers.url(servers.reply(200, "1.0.2.0"));
    const std::string same = servers.url(servers.reply(200, kCasesCurrentVersion));
    const UpdateChecker checker(kUpdateUserAgent);

    std::vector<UpdateCheckResult> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&, i] { results[i] = checker.check(i % 2 == 0 ? newer : same, kCasesCurrentVersion); });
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
