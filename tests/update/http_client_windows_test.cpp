// The Windows form's HTTP client under wine (static libcurl with Schannel), against the servers
// of loopback_servers.py.

#include "update/http_client.h"

#include "tests/update/loopback_servers.h"
#include "tests/update/request_head.h"
#include "update/curl_guards.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Dravlin {
namespace {

using testing::HasSubstr;
using Testing::headerLines;
using Testing::httpUrl;
using testing::IsEmpty;
using testing::Not;
using Testing::redirectPath;
using Testing::replyPath;

constexpr uint32_t kTimeoutMs = 10000;  // far above what a loopback answer needs

TEST(HttpClient, ResponsesArriveWithTheirStatusAndBody)
{
    const std::string ok = replyPath(200, "1.0.2.0\r\n");
    const std::string moved = redirectPath(301, ok);
    struct Case
    {
        std::string path;
        bool follow;
        int32_t status;
        std::string body;
    };
    const Case cases[] = {
        {ok, false, 200, "1.0.2.0\r\n"},
        {replyPath(404, "<html>not here</html>"), true, 404, "<html>not here</html>"},
        {replyPath(500, "server error page"), true, 500, "server error page"},
        {replyPath(200, ""), true, 200, ""},
        {"/no-such-path", true, 404, "no reply for this path\n"},
        {moved, true, 200, "1.0.2.0\r\n"},
        {moved, false, 301, "redirect"},
        {redirectPath(302, moved), true, 200, "1.0.2.0\r\n"},  // two hops
        {redirectPath(302, moved), false, 302, "redirect"},
    };
    const HttpClient client({}, "test agent");  // one client for every request
    for (const Case& c : cases)
    {
        const HttpResponse response = client.get(httpUrl(c.path), {}, kTimeoutMs, c.follow);
        EXPECT_EQ(response.status, c.status) << c.path << " follow=" << c.follow;
        EXPECT_EQ(response.body, c.body) << c.path << " follow=" << c.follow;
        EXPECT_EQ(response.error, "") << c.path << " follow=" << c.follow;
    }
}

TEST(HttpClient, BodyOfAnyBytesArrivesUnchanged)
{
    std::string everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += static_cast<char>(i);
    // Far more than one read from the socket.
    const size_t largeSize = 8 * 1024 * 1024;
    std::string large(largeSize, '\0');
    for (size_t i = 0; i < largeSize; ++i)
        large[i] = static_cast<char>(i % 251);

    const HttpClient client({}, "test agent");
    EXPECT_EQ(client.get(httpUrl(replyPath(200, everyByte)), {}, kTimeoutMs, false).body, everyByte);
    const HttpResponse response =
        client.get(httpUrl("/bytes/" + std::to_string(largeSize)), {}, kTimeoutMs, false);
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body == large) << "a body of " << response.body.size() << " bytes";
}

TEST(HttpClient, HeaderLinesAndUserAgentReachTheServer)
{
    const std::string url = httpUrl(Testing::kEchoPath);
    const std::string host = "Host: " + Testing::httpHostAndPort();

    EXPECT_EQ(headerLines(HttpClient({}, "Tonquil VST 1.0").get(url, {}, kTimeoutMs, false).body),
              (std::vector<std::string>{host, "User-Agent: Tonquil VST 1.0", "Accept: */*"}));

    // Default lines first, in order, then the request's own; a line may replace libcurl's.
    const HttpClient client({"X-Default-One: 1", "X-Default-Two: 2"}, "agent/2");
    EXPECT_EQ(headerLines(client.get(url, {"X-Extra-One: 3", "Accept: text/plain"}, kTimeoutMs, false).body),
              (std::vector<std::string>{host, "User-Agent: agent/2", "X-Default-One: 1", "X-Default-Two: 2",
                                        "X-Extra-One: 3", "Accept: text/plain"}));
    // The extra lines belong to that one request.
    EXPECT_EQ(headerLines(client.get(url, {}, kTimeoutMs, false).body),
              (std::vector<std::string>{host, "User-Agent: agent/2", "Accept: */*", "X-Default-One: 1",
                                        "X-Default-Two: 2"}));
}

TEST(HttpClient, FailedTransfersGiveStatusZeroAnEmptyBodyAndLibcurlsText)
{
    struct Case
    {
        std::string url;
        uint32_t timeoutMs;
        bool follow;
        const char* errorPart;
    };
    const Case cases[] = {
        {httpUrl(Testing::stallPath(5000)), 300, false, "timed out"},
        {httpUrl(Testing::stallPath(5000)), 300, true, "timed out"},
        {Testing::refusingUrl("/"), kTimeoutMs, true, "onnect"},
        {"", kTimeoutMs, true, ""},
        {"http://[::1", kTimeoutMs, true, ""},
        {"http://127.0.0.1:99999/", kTimeoutMs, true, ""},
        {"gopherish://127.0.0.1/", kTimeoutMs, true, ""},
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
}

struct TlsOutcome
{
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string body;
    std::string error;
};

// A request with libcurl's defaults but for the file of trusted certificates.
TlsOutcome getTrusting(const std::string& url, const std::string& caFile)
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
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(&outcome.body));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kTimeoutMs));
    outcome.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    outcome.error = errorBuffer;
    return outcome;
}

// HttpClient leaves verification to libcurl's defaults. Wine's Schannel does not check a
// certificate against a system store, so these requests name the trusted certificates
// themselves: that is the one way to see, under wine, that libcurl's defaults check both
// the certificate's signer and its host name.
TEST(HttpClientTls, LibcurlsDefaultsCheckTheCertificateAndItsHostName)
{
    const std::string ca = Testing::loopbackSetting("TONQUIL_TEST_CA_FILE");
    const std::string otherCa = Testing::loopbackSetting("TONQUIL_TEST_OTHER_CA_FILE");
    const std::string path = replyPath(200, "1.0.2.0");

    const TlsOutcome trusted = getTrusting(Testing::httpsUrl(path), ca);
    EXPECT_EQ(trusted.result, CURLE_OK) << trusted.error;
    EXPECT_EQ(trusted.status, 200);
    EXPECT_EQ(trusted.body, "1.0.2.0");

    struct Case
    {
        std::string url, caFile;
        const char* errorPart;
    };
    const Case refused[] = {
        {Testing::httpsUrl(path), otherCa, "trust error"},
        {Testing::wrongHostHttpsUrl(path), ca, "match connection hostname"},
    };
    for (const Case& c : refused)
    {
        const TlsOutcome outcome = getTrusting(c.url, c.caFile);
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

}  // namespace
}  // namespace Dravlin
