// Linked with --wrap=curl_easy_setopt: the test sees every option that HttpClient::get sets in
// the Windows form, while the calls still reach libcurl.

#include "update/http_client.h"
#include "update/update_checker.h"
#include "update/update_endpoint.h"

#include "tests/update/loopback_servers.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <vector>

namespace {

std::vector<CURLoption> options;

}  // namespace

extern "C" {
CURLcode __real_curl_easy_setopt(CURL* handle, CURLoption option, ...);

CURLcode __wrap_curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    options.push_back(option);
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_UNKNOWN_OPTION;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = __real_curl_easy_setopt(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = __real_curl_easy_setopt(handle, option, va_arg(arguments, void*));
    else if (option == CURLOPT_WRITEFUNCTION)
        result = __real_curl_easy_setopt(handle, option, va_arg(arguments, curl_write_callback));
    else
        ADD_FAILURE() << "option of an unexpected kind: " << option;
    va_end(arguments);
    return result;
}
}

namespace Dravlin {
namespace {

// Not one option of the TLS layer is set, for HTTPS as for HTTP: certificate and host-name
// checks stay at libcurl's defaults, which check against Windows' own store.
TEST(HttpClientCurlCalls, OnlyTheseOptionsAreSetForAnyRequest)
{
    const std::vector<CURLoption> expected = {
        CURLOPT_URL,        CURLOPT_HTTPHEADER, CURLOPT_USERAGENT,     CURLOPT_FOLLOWLOCATION,
        CURLOPT_TIMEOUT_MS, CURLOPT_NOPROGRESS, CURLOPT_WRITEFUNCTION, CURLOPT_WRITEDATA,
        CURLOPT_ERRORBUFFER};
    const std::string path = Testing::replyPath(200, "1.0.2.0");
    for (const std::string& url : {Testing::httpUrl(path), Testing::httpsUrl(path)})
    {
        options.clear();
        (void)HttpClient({"X-A: 1"}, "agent").get(url, {}, 10000, true);
        EXPECT_EQ(options, expected) << url;
    }

    std::vector<CURLoption> withoutLines = expected;
    withoutLines.erase(withoutLines.begin() + 1);
    options.clear();
    (void)UpdateChecker(kUpdateUserAgent).check(Testing::httpsUrl(kUpdateTextPath), kCurrentVersionText);
    EXPECT_EQ(options, withoutLines);
}

}  // namespace
}  // namespace Dravlin
