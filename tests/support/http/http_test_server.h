#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Dravlin::Testing {

// One canned answer of HttpTestServer.
struct HttpTestReply
{
    int status = 200;
    std::vector<std::string> headers;  // extra complete header lines, e.g. "Location: /next"
    std::string body;
    // Send the head (announcing the whole body) and only this many body bytes, then hold the
    // connection open until the client gives up or the server stops.
    std::optional<size_t> stallAfter;
    // Answer 200 with the request's head (request line and header lines) as the body.
    bool echoRequest = false;
};

HttpTestReply textReply(int status, std::string body);
HttpTestReply redirectReply(int status, const std::string& location, std::string body);
HttpTestReply stallingReply(std::string body, size_t bytesBeforeStall);
HttpTestReply echoReply();

// Plain HTTP/1.1 server on 127.0.0.1 at a port the system picks. It accepts from the moment
// the constructor returns and answers each GET from a table of paths (404 for the rest),
// one request per connection. One thread serves every connection in turn.
class HttpTestServer
{
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t port() const { return boundPort; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;

    void setReply(const std::string& path, HttpTestReply reply);
    // Heads of the requests received so far, oldest first.
    std::vector<std::string> requestHeads() const;
    // Body bytes written by stalling replies before they stalled, all connections together.
    size_t stalledBytesSent() const;

private:
    void serve();
    void answer(int connection);

    int listener = -1;
    int wakeup = -1;  // eventfd: readable once the server stops
    uint16_t boundPort = 0;
    mutable std::mutex mutex;
    std::map<std::string, HttpTestReply> replies;
    std::vector<std::string> heads;
    std::vector<int> stalled;  // connections held open; only the serving thread touches them
    size_t stalledBytes = 0;
    std::thread server;
};

// A loopback port that refuses connections: bound to a socket that never listens, so no one
// else can take it while this object lives.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    uint16_t port() const { return boundPort; }
    std::string url(const std::string& path) const;

private:
    int socketFd = -1;
    uint16_t boundPort = 0;
};

}  // namespace Dravlin::Testing
