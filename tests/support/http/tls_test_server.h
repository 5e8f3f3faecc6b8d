#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace Dravlin::Testing {

// TLS server on 127.0.0.1 at a port the system picks, with a self-signed certificate for
// 127.0.0.1 made for this object alone: Debian's `openssl s_server -www`, which answers
// every request with a page of 200. Accepts from the moment the constructor returns.
class TlsTestServer
{
public:
    TlsTestServer();
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    uint16_t port() const { return boundPort; }
    // "https://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    // PEM file of the certificate, for a client that is told to trust it.
    std::string certificatePath() const { return directory + "/cert.pem"; }

private:
    void stop();

    std::string directory;
    pid_t serverPid = -1;
    int serverOutput = -1;
    uint16_t boundPort = 0;
};

}  // namespace Dravlin::Testing
