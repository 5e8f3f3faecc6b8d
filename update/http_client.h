#pragma once

#include "update/http_response.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Dravlin {

// Blocking HTTP GET over libcurl's easy interface. Certificate and host-name checks are
// libcurl's defaults (on). The client keeps no libcurl handle between requests, so
// nothing is reused from one request to the next.
class HttpClient
{
public:
    // defaultHeaders: complete header lines ("Name: value") sent with every request.
    HttpClient(std::vector<std::string> defaultHeaders, std::string userAgent);

    // Any thread; blocks until the transfer ends, at most about timeoutMs for the whole of
    // it. url is used as given. Several calls may run at once, on one client or several.
    HttpResponse get(std::string_view url, const std::vector<std::string>& extraHeaders, uint32_t timeoutMs,
                     bool followRedirects) const;

private:
    std::vector<std::string> defaultHeaders;
    std::string userAgent;
};

// libcurl's write callback: appends the bytes to the std::string at userData.
size_t appendToString(char* data, size_t size, size_t count, void* userData);

}  // namespace Dravlin
