#pragma once

namespace Dravlin {

// libcurl's process-wide state: initialised by the first HttpClient, cleaned up with the
// module's other static objects. A process that never builds a client never touches it.
class CurlGlobal
{
public:
    // Any thread. The first call initialises libcurl; concurrent first calls wait for it.
    static const CurlGlobal& instance();

    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
    ~CurlGlobal();

private:
    CurlGlobal();
};

}  // namespace Dravlin
