/*
 * Sends requests through HttpClient to servers on the loopback interface, then compares the
 * status, body and error that come back, or the request heads that the server saw. Any HTTP
 * answer, even 404 or 500, must arrive with its own status and body and an empty error. A transfer
 * that fails must give status 0, an empty body and a text, without throwing. Replies are set on
 * the server before the requests that need them. The certificate test also uses libcurl directly
 * for comparison, and the last test calls the write callback by itself.
 */
#include "update/http_client.h"

#include "tests/support/http/http_test_server.h"
#include "tests/support/http/tls_test_server.h"
#include "tests/update/request_head.h"
#include "update/curl_guards.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Dravlin {
namespace {

using testing::HasSubstr;
using Testing::headerLines;
using Testing::HttpTestServer;
using testing::IsEmpty;
using testing::Not;

constexpr uint32_t kTimeoutMs = 10000;  // far above what a loopback answer needs

// Since 7 is odd, i * 7 runs through all 256 values in every block of 256 bytes, and i / 256
// shifts each block by one: byte 0 is 0, byte 256 is 1. Neighbouring blocks therefore differ, and
// a lost or repeated one shows up. The pattern repeats after 65536 bytes.
std::string everyByteValue(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

TEST(HttpClient, ResponsesArriveWithTheirStatusAndBody)
{
    HttpTestServer server;
    server.setReply("/ok", Testing::textReply(200, "1.0.2.0\r\n"));
    server.setReply("/missing", Testing::textReply(404, "<html>not here</html>"));
    server.setReply("/broken", Testing::textReply(500, "server error page"));
    server.setReply("/empty", Testing::textReply(200, ""));
    server.setReply("/moved", Testing::redirectReply(301, "/ok", "moved to /ok"));
    server.setReply("/found", Testing::redirectReply(302, "/moved", "found at /moved"));

    struct Case
    {
        const char* path;
        bool follow;
        int32_t status;
        std::string body;
    };
    // A followed redirect must leave only the last answer: "/found" goes by way of "/moved" to
    // "/ok", and neither redirect's body may appear in the result. Without following, the redirect
    // itself is the answer.
    const Case cases[] = {
        {"/ok", false, 200, "1.0.2.0\r\n"},
        {"/missing", true, 404, "<html>not here</html>"},
        {"/broken", true, 500, "server error page"},
        {"/empty", true, 200, ""},
        {"/no-such-path", true, 404, "no reply for this path\n"},
        {"/moved", true, 200, "1.0.2.0\r\n"},
        {"/moved", false, 301, "moved to /ok"},
        {"/found", true, 200, "1.0.2.0\r\n"},  // two hops
        {"/found", false, 302, "found at /moved"},
    };
    // Sharing the client also shows that nothing of one answer, such as an error page's body,
    // carries over into the next.
    const HttpClient client({}, "test agent");  // one client for every request
    for (const Case& c : cases)
    {
        const HttpResponse response = client.get(server.url(c.path), {}, kTimeoutMs, c.follow);
        EXPECT_EQ(response.status, c.status) << c.path << " follow=" << c.follow;
        EXPECT_EQ(response.body, c.body) << c.path << " follow=" << c.follow;
        EXPECT_EQ(response.error, "") << c.path << " follow=" << c.follow;
    }
}

TEST(HttpClient, BodyOfAnyBytesArrivesUnchanged)
{
    HttpTestServer server;
    // libcurl hands over at most 16384 bytes per callback by default, so these 8 MiB arrive in at
    // least 512 pieces that must be joined in order.
    const std::string large = everyByteValue(8 * 1024 * 1024);
    server.setReply("/large", Testing::textReply(200, large));
    // The length is given because the string starts with a zero byte; without it the constructor
    // would stop there and make an empty string.
    const std::string nulAndNewlines("\0\r\n\0\xFF\xFE", 6);
    server.setReply("/nul", Testing::textReply(200, nulAndNewlines));
    // Announced as compressed but not: no decoding is asked for, so the bytes stay as sent.
    Testing::HttpTestReply gzip = Testing::textReply(200, "not really gzip \x1F\x8B");
    gzip.headers.push_back("Content-Encoding: gzip");
    server.setReply("/gzip", gzip);

    const HttpClient client({}, "test agent");
    EXPECT_EQ(client.get(server.url("/large"), {}, kTimeoutMs, false).body, large);
    EXPECT_EQ(client.get(server.url("/nul"), {}, kTimeoutMs, false).body, nulAndNewlines);
    EXPECT_EQ(client.get(server.url("/gzip"), {}, kTimeoutMs, false).body, gzip.body);
}

TEST(HttpClient, UrlViewNeedNotBeTerminated)
{
    HttpTestServer server;
    server.setReply("/ok", Testing::textReply(200, "right"));
    server.setReply("/okay", Testing::textReply(200, "wrong"));
    const std::string both = server.url("/okay");
    // Drops the last two characters, "ay". A client that read on to the terminator would ask for
    // "/okay" and get "wrong".
    const std::string_view firstPart(both.data(), both.size() - 2);  // ".../ok"

    const HttpResponse response = HttpClient({}, "agent").get(firstPart, {}, kTimeoutMs, false);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "right");
}

TEST(HttpClient, HeaderLinesAndUserAgentReachTheServer)
{
    HttpTestServer server;
    server.setReply("/echo", Testing::echoReply());
    const std::string url = server.url("/echo");
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port());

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
    HttpTestServer server;
    // Part of the body arrives before the stall, so the empty body expected below means that a
    // failed transfer drops what it had already received.
    server.setReply("/stall", Testing::stallingReply(std::string(100000, 'x'), 5000));
    server.setReply("/loop", Testing::redirectReply(301, "/loop", "again"));
    const Testing::RefusingPort refusing;

    struct Case
    {
        std::string url;
        uint32_t timeoutMs;
        bool follow;
        const char* errorPart;
    };
    // An empty errorPart matches any text, so for those cases only the check for a non-empty error
    // counts. "onnect" leaves out the first letter so that both "Connect" and "connect" match.
    // Port 99999 is above the highest possible port, 65535.
    const Case cases[] = {
        {server.url("/stall"), 300, false, "timed out"},
        {server.url("/stall"), 300, true, "timed out"},
        // libcurl 7.88 follows any number of redirects; the time limit ends the loop.
        {server.url("/loop"), 300, true, ""},
        {refusing.url("/"), kTimeoutMs, true, "onnect"},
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
    EXPECT_GT(server.stalledBytesSent(), 0u);
    // Only the two "/stall" cases add to this count, each at most 5000 bytes.
    EXPECT_LE(server.stalledBytesSent(), 10000u);
}

TEST(HttpClient, UntrustedCertificateIsRefused)
{
    const Testing::TlsTestServer server;
    const HttpResponse response = HttpClient({}, "agent").get(server.url("/"), {}, kTimeoutMs, true);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
    EXPECT_THAT(response.error, HasSubstr("certificate"));

    // The same server, once its certificate is trusted, answers: the refusal above was the
    // certificate check and nothing else.
    const CurlEasyHandle handle(curl_easy_init());
    // The calls below need a real handle, so a failure has to end the test here.
    ASSERT_TRUE(handle);
    const std::string url = server.url("/");
    const std::string certificate = server.certificatePath();
    std::string body;
    curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
    // Makes the server's own certificate the trust anchor for this handle. Checking stays switched
    // on, so the certificate still has to pass it.
    curl_easy_setopt(handle.get(), CURLOPT_CAINFO, certificate.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &appendToString);
    // curl_easy_setopt takes variable arguments, so nothing is converted to the expected type on
    // the way. The casts here and on the time limit pass exactly the void* and long that libcurl
    // reads.
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, static_cast<void*>(&body));
    curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(kTimeoutMs));
    ASSERT_EQ(curl_easy_perform(handle.get()), CURLE_OK);
    long code = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &code);
    EXPECT_EQ(code, 200);
    EXPECT_THAT(body, Not(IsEmpty()));
}

TEST(HttpClient, ConcurrentRequestsOnOneClientStaySeparate)
{
    HttpTestServer server;
    constexpr int kThreads = 6;
    // Each reply has its own length and letter, such as 20002 times 'c' for 2, so bytes that end
    // up in another thread's response change its length or its content.
    for (int i = 0; i < kThreads; ++i)
        server.setReply("/" + std::to_string(i),
                        Testing::textReply(200, std::string(20000 + i, char('a' + i))));

    const HttpClient client({"X-Shared: 1"}, "agent");
    // Sized before the threads start, so each one writes only its own element and no lock is
    // needed. The vector must not grow while they run.
    std::vector<HttpResponse> responses(kThreads);
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads run; everything else is
    // shared by reference and outlives them through the joins below.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            responses[i] = client.get(server.url("/" + std::to_string(i)), {"X-Own: " + std::to_string(i)},
                                      kTimeoutMs, false);
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(responses[i].status, 200) << i;
        EXPECT_EQ(responses[i].body, std::string(20000 + i, char('a' + i))) << i;
    }
    // The order in which the requests arrive is not fixed, so each head is checked by itself: the
    // shared line once, and exactly one thread's own line.
    for (const std::string& head : server.requestHeads())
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

}  // namespace
}  // namespace Dravlin
