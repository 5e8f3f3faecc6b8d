// The update tests' servers on Linux: those of tests/support/http, in this process.

#include "tests/update/test_servers.h"

#include "tests/support/http/http_test_server.h"
#include "tests/support/http/tls_test_server.h"

#include <optional>

namespace Dravlin::Testing {

// Keeps a plain HTTP server and a refusing port in one Servers object per TestServers, so what was
// asked of one object never mixes with another's. The reply makers register a reply on the HTTP
// server under a fresh path and return that path, which url() then turns into an address. Paths
// take their number from one counter, shared by add() and loop().
struct TestServers::Servers
{
    HttpTestServer http;
    RefusingPort refusing;
    std::optional<TlsTestServer> https;  // started when first asked for: it runs openssl
    int paths = 0;

    std::string add(HttpTestReply reply)
    {
        // Equal replies still get paths of their own: the first is /reply/0, the next /reply/1.
        const std::string path = "/reply/" + std::to_string(paths++);
        http.setReply(path, std::move(reply));
        return path;
    }

    TlsTestServer& tls()
    {
        // httpsUrl() and httpsTrustFile() both come through here, so address and certificate file
        // belong to the same server whichever is asked for first.
        if (!https)
            https.emplace();
        return *https;
    }
};

TestServers::TestServers()
: servers(std::make_unique<Servers>())
{
}

TestServers::~TestServers() = default;

std::string TestServers::reply(int status, std::string_view body, const std::vector<std::string>& headerLines)
{
    HttpTestReply reply = textReply(status, std::string(body));
    reply.headers = headerLines;
    return servers->add(std::move(reply));
}

std::string TestServers::bytes(size_t count)
{
    std::string body(count, '\0');
    // Byte 250 is 250 and byte 251 is 0 again. As 251 does not divide powers of two, byte 256 is
    // 5, not 0, so a block lost or repeated shows.
    for (size_t i = 0; i < count; ++i)
        body[i] = static_cast<char>(i % 251);
    return servers->add(textReply(200, std::move(body)));
}

std::string TestServers::echo()
{
    return servers->add(echoReply());
}

std::string TestServers::stall(std::string_view body, size_t bytesBeforeStall)
{
    return servers->add(stallingReply(std::string(body), bytesBeforeStall));
}

std::string TestServers::loop()
{
    // The reply names its own path as Location, so the path must exist before the reply does;
    // add() would choose it too late.
    const std::string path = "/loop/" + std::to_string(servers->paths++);
    servers->http.setReply(path, redirectReply(301, path, "again"));
    return path;
}

std::string TestServers::url(const std::string& path) const
{
    return servers->http.url(path);
}

std::string TestServers::hostAndPort() const
{
    return "127.0.0.1:" + std::to_string(servers->http.port());
}

std::string TestServers::refusingUrl(const std::string& path) const
{
    return servers->refusing.url(path);
}

std::string TestServers::httpsUrl(const std::string& path)
{
    return servers->tls().url(path);
}

std::string TestServers::httpsTrustFile()
{
    return servers->tls().certificatePath();
}

std::vector<std::string> TestServers::requestHeads() const
{
    return servers->http.requestHeads();
}

size_t TestServers::stalledBytesSent() const
{
    return servers->http.stalledBytesSent();
}

}  // namespace Dravlin::Testing
