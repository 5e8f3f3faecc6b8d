#include "update/http_client.h"

#include "update/curl_global.h"
#include "update/curl_guards.h"

#include <curl/curl.h>

#include <cstring>
#include <new>
#include <utility>

namespace Dravlin {

namespace {

void appendHeaderLine(CurlSlistHandle& list, const std::string& line)
{
    curl_slist* head = curl_slist_append(list.get(), line.c_str());
    if (head == nullptr)
        throw std::bad_alloc();  // the list held so far is left intact and freed by its guard
    // Appending to a non-empty list returns its unchanged head.
    if (!list)
        list.reset(head);
}

}  // namespace

HttpClient::HttpClient(std::vector<std::string> defaultHeaders, std::string userAgent)
: defaultHeaders(std::move(defaultHeaders))
, userAgent(std::move(userAgent))
{
    CurlGlobal::instance();
}

HttpResponse HttpClient::get(std::string_view url, const std::vector<std::string>& extraHeaders,
                             uint32_t timeoutMs, bool followRedirects) const
{
    HttpResponse response;
    // Both outlive the handle below, which points at them until it is cleaned up.
    char errorBuffer[CURL_ERROR_SIZE];
    std::memset(errorBuffer, 0, sizeof errorBuffer);
    std::string collected;

    CurlEasyHandle handle(curl_easy_init());
    if (!handle)
    {
        response.error = "curl_easy_init() failed";
        return response;
    }

    // Declared after the handle so that it is freed first.
    CurlSlistHandle headerList;
    for (const std::string& line : defaultHeaders)
        appendHeaderLine(headerList, line);
    for (const std::string& line : extraHeaders)
        appendHeaderLine(headerList, line);

    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, std::string(url).c_str());
    if (headerList)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(&collected));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK)
    {
        // Whatever part of the body arrived is dropped with `collected`.
        if (errorBuffer[0] != '\0')
            response.error.assign(errorBuffer, strnlen(errorBuffer, sizeof errorBuffer));
        else
            response.error = curl_easy_strerror(result);
        return response;
    }

    // libcurl writes a long here, which is wider than the status on this platform.
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    response.status = static_cast<int32_t>(code);
    response.body = std::move(collected);
    return response;
}

size_t appendToString(char* data, size_t size, size_t count, void* userData)
{
    const size_t n = size * count;
    try
    {
        static_cast<std::string*>(userData)->append(data, n);
    }
    catch (...)
    {
        // Nothing may unwind through libcurl. A short count makes it end the transfer with a
        // write error, which get() reports as a failed transfer.
        return 0;
    }
    return n;
}

}  // namespace Dravlin
