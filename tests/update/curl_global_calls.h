#pragma once

// libcurl's global initialisation and cleanup as the client calls them, counted through the
// linker's --wrap of both (see tests/update/CMakeLists.txt).

namespace Dravlin::Testing {

struct CurlGlobalCalls
{
    int initCalls = -1;
    int cleanupCalls = -1;
    long initFlags = -2;
};

// The calls so far in this process.
CurlGlobalCalls curlGlobalCalls();

}  // namespace Dravlin::Testing
