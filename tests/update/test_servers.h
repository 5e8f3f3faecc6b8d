#pragma once

// The loopback servers that the update tests talk to, the same for the tests on both systems.
// On Linux they run in the test's own process (tests/support/http). A Windows program under wine
// cannot host them, so there loopback_servers.py runs them on the Linux side and names them in
// the environment. A test describes the reply it wants and gets back its path on the plain
// HTTP server; one object stands for one server and knows what was asked of its paths.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Dravlin::Testing {

class TestServers
{
public:
    TestServers();
    ~TestServers();
    TestServers(const TestServers&) = delete;
    TestServers& operator=(const TestServers&) = delete;

    // Paths of replies, every one of them with a Content-Length. Under wine each is spelled out
    // in its path, so a body there is at most some ten thousand bytes (use bytes() for more).
    // That status and body, with these extra header lines ("Name: value").
    std::string reply(int status, std::string_view body, const std::vector<std::string>& headerLines = {});
    std::string redirect(int status, const std::string& location, std::string_view body)
    {
        return reply(status, body, {"Location: " + location});
    }
    // 200 with count bytes, byte i being i % 251.
    std::string bytes(size_t count);
    // 200 with the request's head (request line and header lines) as the body.
    std::string echo();
    // Announces the whole body, sends only its first bytes, then holds the connection open
    // until the client gives up.
    std::string stall(std::string_view body, size_t bytesBeforeStall);
    // A 301 whose Location is itself.
    std::string loop();

    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    // "127.0.0.1:<port>", as a Host line names the server.
    std::string hostAndPort() const;
    // An address on loopback where connections are refused, followed by path.
    std::string refusingUrl(const std::string& path) const;
    // An HTTPS server whose certificate no system store trusts, followed by path. On Linux it
    // answers any path with a page of its own; under wine it knows the paths above.
    std::string httpsUrl(const std::string& path);
    // The PEM file that, named as the one to trust, makes that certificate trusted.
    std::string httpsTrustFile();
#ifdef _WIN32
    // Only the servers on the Linux side have these: an HTTPS server whose certificate, signed
    // by the same CA, names another host; and a CA that signed nothing here.
    std::string wrongHostHttpsUrl(const std::string& path) const;
    std::string unrelatedCaFile() const;
#endif

    // Heads of the requests for this object's paths so far, oldest first, each its request
    // line and header lines, every line ending in "\r\n".
    std::vector<std::string> requestHeads() const;
    // Body bytes that this object's stalling replies sent before they stalled.
    size_t stalledBytesSent() const;

private:
    struct Servers;
    std::unique_ptr<Servers> servers;
};

}  // namespace Dravlin::Testing
