// The HTTP client against loopback servers: on Linux with the system's libcurl, under wine with
// the Windows form's static libcurl and Schannel (see test_servers.h).

#include "update/http_client.h"

#include "tests/update/request_head.h"
#include "tests/update/test_servers.h"
#include "update/curl_guards.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace Dravlin {
namespace {

using testing::HasSubstr;
using Testing::headerLines;
using testing::IsEmpty;
using testing::Not;
using Testing::TestServers;

constexpr uint32_t kTimeoutMs = 10000;  // far above what a loopback answer needs

TEST(HttpClient, ResponsesArriveWithTheirStatusAndBody)
{
    TestServers servers;
    const std::string ok = servers.reply(200, "1.0.2.0\r\n");
    const std::string moved = servers.redirect(301, ok, "moved to ok");
    const std::string found = servers.redirect(302, moved, "found at moved");

    struct Case
    {
        std::string path;
        bool follow;
        int32_t status;
        std::string body;
    };
    const Case cases[] = {
        {ok, false, 200, "1.0.2.0\r\n"},
        {servers.reply(404, "<html>not here</html>"), true, 404, "<html>not here</html>"},
        {servers.reply(500, "server error page"), true, 500, "server error page"},
        {servers.reply(200, ""), true, 200, ""},
        {"/no-such-path", true, 404, "no reply for this path\n"},
        {moved, true, 200, "1.0.2.0\r\n"},
        {moved, false, 301, "moved to ok"},
        {found, true, 200, "1.0.2.0\r\n"},  // two hops
        {found, false, 302, "found at moved"},
    };
    const HttpClient client({}, "test agent");  // one client for every request
    for (const Case& c : cases)
    {
        const HttpResponse response = client.get(servers.url(c.path), {}, kTimeoutMs, c.follow);
        EXPECT_EQ(response.status, c.status) << c.path << " follow=" << c.follow;
        EXPECT_EQ(response.body, c.body) << c.path << " follow=" << c.follow;
        EXPECT_EQ(response.error, "") << c.path << " follow=" << c.follow;
    }
}

TEST(HttpClient, BodyOfAnyBytesArrivesUnchanged)
{
    TestServers servers;
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    // Far more than one read from the socket.
    const size_t largeSize = 8 * 1024 * 1024;
    std::string large(largeSize, '\0');
    for (size_t i = 0; i < largeSize; ++i)
        large[i] = static_cast<char>(i % 251);
    const std::string nulAndNewlines("\0\r\n\0\xFF\xFE", 6);
    // Announced as compressed but not: no decoding is asked for, so the bytes stay as sent.
    const std::string notGzip = "not really gzip \x1F\x8B";

    const HttpClient client({}, "test agent");
    EXPECT_EQ(client.get(servers.url(servers.reply(200, everyByte)), {}, kTimeoutMs, false).body, everyByte);
    const HttpResponse response = client.get(servers.url(servers.bytes(largeSize)), {}, kTimeoutMs, false);
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body == large) << "a body of " << response.body.size() << " bytes";
    EXPECT_EQ(client.get(servers.url(servers.reply(200, nulAndNewlines)), {}, kTimeoutMs, false).body,
              nulAndNewlines);
    EXPECT_EQ(
        client
            .get(servers.url(servers.reply(200, notGzip, {"Content-Encoding: gzip"})), {}, kTimeoutMs, false)
            .body,
        notGzip);
}

TEST(HttpClient, UrlViewNeedNotBeTerminated)
{
    TestServers servers;
    // The path with two more letters is another one, with another answer.
    const std::string both = servers.url(servers.reply(200, "right")) + "ly";
    const std::string_view firstPart(both.data(), both.size() - 2);

    const HttpResponse response = HttpClient({}, "agent").get(firstPart, {}, kTimeoutMs, false);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "right");
}

TEST(HttpClient, HeaderLinesAndUserAgentReachTheServer)
{
    TestServers servers;
    const std::string url = servers.url(servers.echo());
    const std::string host = "Host: " + servers.hostAndPort();

    // No lines of our own: exactly libcurl's own request headers.
    EXPECT_EQ(headerLines(HttpClient({}, "Tonquil VST 1.0").get(url, {}, kTimeoutMs, false).body),
              (std::vector<std::string>{host, "User-Agent: Tonquil VST 1.0", "Accept: */*"}));

    // Default lines first, in order, then the request's own; a line may replace libcurl's.
    const HttpClient client({"X-Default-One: 1", "X-Default-Two: 2"}, "agent/2");
    const HttpResponse both = client.get(url, {"X-Extra-One: 3", "Accept: text/plain"}, kTimeoutMs, false);
    EXPECT_EQ(headerLines(both.body),
              (std::vector<std::string>{host, "User-Agent: agent/2", "X-Default-One: 1", "X-Default-Two: 2",
                                        "X-Extra-One: 3", "Accept: text/plain"}));

    // The extra lines belong to that one request.
    EXPECT_EQ(headerLines(client.get(url, {}, kTimeoutMs, false).body),
              (std::vector<std::string>{host, "User-Agent: agent/2", "Accept: */*", "X-Default-One: 1",
                                        "X-Default-Two: 2"}));
    EXPECT_EQ(headerLines(HttpClient({}, "agent").get(url, {"X-Only-Extra: 1"}, kTimeoutMs, false).body),
              (std::vector<std::string>{host, "User-Agent: agent", "Accept: */*", "X-Only-Extra: 1"}));
}

TEST(HttpClient, FailedTransfersGiveStatusZeroAnEmptyBodyAndLibcurlsText)
{
    TestServers servers;
    const std::string stall = servers.url(servers.stall(std::string(10000, 'x'), 5000));

    struct Case
    {
        std::string url;
        uint32_t timeoutMs;
        bool follow;
        const char* errorPart;
    };
    const Case cases[] = {
        {stall, 300, false, "timed out"},
        {stall, 300, true, "timed out"},
        // libcurl 7.88 follows any number of redirects; the time limit ends the loop.
        {servers.url(servers.loop()), 300, true, ""},
        {servers.refusingUrl("/"), kTimeoutMs, true, "onnect"},
        {"", kTimeoutMs, true, ""},
        {"http://[::1", kTimeoutMs, true, ""},
        {"http://127.0.0.1:99999/", kTimeoutMs, true, ""},
        {"gopherish://127.0.0.1/", kTimeoutMs, true, ""},
        {std::string("http://127.0.0.1\n:80/"), kTimeoutMs, true, ""},
    };
    const HttpClient client({}, "agent");
    for (const Case& c : cases)
    {
        const HttpResponse response = client.get(c.url, {}, c.timeoutMs, c.follow);
        EXPECT_EQ(response.status, 0) << c.url;
        EXPECT_EQ(response.body, "") << c.url;
        EXPECT_THAT(response.error, Not(IsEmpty())) << c.url;
        EXPECT_THAT(response.error, HasSubstr(c.errorPart)) << c.url;
    }
    // The stalled replies did deliver part of their body before the time limit (on a busy
    // machine the client may give up before the server wrote all 2 x 5000 bytes).
    EXPECT_GT(servers.stalledBytesSent(), 0u);
    EXPECT_LE(servers.stalledBytesSent(), 10000u);
}

TEST(HttpClient, ConcurrentRequestsOnOneClientStaySeparate)
{
    TestServers servers;
    constexpr int kThreads = 6;
    std::vector<std::string> paths;
    for (int i = 0; i < kThreads; ++i)
        paths.push_back(servers.reply(200, std::string(20000 + i, char('a' + i))));

    const HttpClient client({"X-Shared: 1"}, "agent");
    std::vector<HttpResponse> responses(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            responses[i] =
                client.get(servers.url(paths[i]), {"X-Own: " + std::to_string(i)}, kTimeoutMs, false);
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(responses[i].status, 200) << i;
        EXPECT_EQ(responses[i].body, std::string(20000 + i, char('a' + i))) << i;
    }
    const std::vector<std::string> heads = servers.requestHeads();
    EXPECT_EQ(heads.size(), static_cast<size_t>(kThreads));
    for (const std::string& head : heads)
    {
        const std::vector<std::string> lines = headerLines(head);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "X-Shared: 1"), 1) << head;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("X-Own: ", 0) == 0; }),
                  1)
            << head;
    }
}

TEST(AppendToString, AppendsEveryByteAndTakesThemAll)
{
    std::string collected = "ab";
    char bytes[] = {'c', '\0', 'd', '\n'};
    // The callback must return the number of bytes it was given, as libcurl takes any other number
    // for a write error and ends the transfer.
    EXPECT_EQ(appendToString(bytes, 1, sizeof bytes, &collected), sizeof bytes);
    EXPECT_EQ(appendToString(bytes, 2, 2, &collected), 4u);  // size × count bytes
    // An empty piece adds nothing, and 0 is then the full count, not a failure.
    EXPECT_EQ(appendToString(bytes, 1, 0, &collected), 0u);
    // The first 2 characters plus 4 bytes from each of two calls make 10. The length is given
    // because the text contains zero bytes.
    EXPECT_EQ(collected, std::string("abc\0d\nc\0d\n", 10));
}

// Certificate checks. HttpClient leaves them to libcurl's defaults, which each system's TLS
// layer carries out in its own way; these requests name the file of trusted certificates
// themselves, to show that a refusal was the certificate check and nothing else.
struct TlsOutcome
{
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string body;
    std::string error;
};

TlsOutcome getTrusting(const std::string& url, const std::string& trustFile)
{
    TlsOutcome outcome;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const CurlEasyHandle handle(curl_easy_init());
    if (!handle)
    {
        ADD_FAILURE() << "curl_easy_init";
        return outcome;
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, trustFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(&outcome.body));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kTimeoutMs));
    outcome.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    outcome.error = errorBuffer;
    return outcome;
}

#ifndef _WIN32
// On Linux the system's store decides, and it does not trust the test server's certificate.
TEST(HttpClient, UntrustedCertificateIsRefused)
{
    TestServers servers;
    const std::string url = servers.httpsUrl("/");
    const HttpResponse response = HttpClient({}, "agent").get(url, {}, kTimeoutMs, true);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
    EXPECT_THAT(response.error, HasSubstr("certificate"));

    // The same server, once its certificate is trusted, answers.
    const TlsOutcome trusted = getTrusting(url, servers.httpsTrustFile());
    ASSERT_EQ(trusted.result, CURLE_OK) << trusted.error;
    EXPECT_EQ(trusted.status, 200);
    EXPECT_THAT(trusted.body, Not(IsEmpty()));
}
#else
// Wine's Schannel does not check a certificate against a system store (without a file of
// trusted ones it takes any), so a refusal through HttpClient itself cannot be shown under
// wine; naming the file is the one way to see that libcurl's defaults check both the
// certificate's signer and its host name.
TEST(HttpClientTls, LibcurlsDefaultsCheckTheCertificateAndItsHostName)
{
    TestServers servers;
    const std::string path = servers.reply(200, "1.0.2.0");

    const TlsOutcome trusted = getTrusting(servers.httpsUrl(path), servers.httpsTrustFile());
    EXPECT_EQ(trusted.result, CURLE_OK) << trusted.error;
    EXPECT_EQ(trusted.status, 200);
    EXPECT_EQ(trusted.body, "1.0.2.0");

    struct Case
    {
        std::string url, trustFile;
        const char* errorPart;
    };
    const Case refused[] = {
        {servers.httpsUrl(path), servers.unrelatedCaFile(), "trust error"},
        {servers.wrongHostHttpsUrl(path), servers.httpsTrustFile(), "match connection hostname"},
    };
    for (const Case& c : refused)
    {
        const TlsOutcome outcome = getTrusting(c.url, c.trustFile);
        EXPECT_EQ(outcome.result, CURLE_PEER_FAILED_VERIFICATION) << c.url << ": " << outcome.error;
        EXPECT_EQ(outcome.status, 0) << c.url;
        EXPECT_EQ(outcome.body, "") << c.url;
        EXPECT_THAT(outcome.error, HasSubstr(c.errorPart)) << c.url;
    }
}

// Without a file of its own, libcurl trusts what Windows' own store trusts.
TEST(HttpClientTls, TrustComesFromWindowsOwnStore)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    ASSERT_NE(info->ssl_version, nullptr);
    EXPECT_THAT(info->ssl_version, HasSubstr("Schannel"));

    const CurlEasyHandle handle(curl_easy_init());
    ASSERT_TRUE(handle);
    char* caFile = nullptr;
    char* caPath = nullptr;
    ASSERT_EQ(curl_easy_getinfo(handle.get(), CURLINFO_CAINFO, &caFile), CURLE_OK);
    ASSERT_EQ(curl_easy_getinfo(handle.get(), CURLINFO_CAPATH, &caPath), CURLE_OK);
    EXPECT_EQ(caFile, nullptr);
    EXPECT_EQ(caPath, nullptr);
}
#endif

}  // namespace
}  // namespace Dravlin
