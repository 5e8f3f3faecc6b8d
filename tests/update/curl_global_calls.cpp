/*
 * Counts calls to libcurl's global initialisation and cleanup, and keeps the flags of the latest
 * initialisation, before passing each call on to libcurl unchanged.
 */
#include "tests/update/curl_global_calls.h"

#include <curl/curl.h>

#include <atomic>

namespace {

std::atomic<int> initCalls{0};
std::atomic<int> cleanupCalls{0};
std::atomic<long> initFlags{-1};

}  // namespace

extern "C" CURLcode __real_curl_global_init(long flags);
extern "C" void __real_curl_global_cleanup(void);

extern "C" CURLcode __wrap_curl_global_init(long flags)
{
    ++initCalls;
    initFlags = flags;
    return __real_curl_global_init(flags);
}

extern "C" void __wrap_curl_global_cleanup(void)
{
    ++cleanupCalls;
    __real_curl_global_cleanup();
}

namespace Dravlin::Testing {

CurlGlobalCalls curlGlobalCalls()
{
    // Three separate loads: the values belong together only while no other thread is making these
    // calls.
    return {initCalls.load(), cleanupCalls.load(), initFlags.load()};
}

}  // namespace Dravlin::Testing
