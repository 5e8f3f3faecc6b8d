#pragma once

#include <cstdint>
#include <string>

namespace Dravlin {

// Outcome of one HttpClient::get.
struct HttpResponse
{
    // 0 when no HTTP response was obtained, else the status of the last (final) response.
    int32_t status = 0;
    // The response body byte for byte, undecoded; empty after a failure.
    std::string body;
    // What went wrong; empty after a transfer that succeeded, whatever its status.
    std::string error;
};

}  // namespace Dravlin
