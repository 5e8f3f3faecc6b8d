#include "tests/support/http/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace Dravlin::Testing {

namespace {

constexpr size_t kMaxRequestHead = 64 * 1024;

[[noreturn]] void throwErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

int loopbackSocket(uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throwErrno("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        const int error = errno;
        close(fd);
        errno = error;
        throwErrno("bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits until fd is ready for events; false once the server stops or the peer is gone.
bool waitFor(int fd, short events, int wakeup)
{
    pollfd fds[2] = {{fd, events, 0}, {wakeup, POLLIN, 0}};
    while (true)
    {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (fds[1].revents & POLLIN) != 0)
            return false;
        if ((fds[0].revents & events) != 0)
            return true;
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return false;
    }
}

bool sendAll(int fd, std::string_view bytes, int wakeup)
{
    while (!bytes.empty())
    {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
        {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, wakeup))
            continue;
        return false;
    }
    return true;
}

// The request line and header lines, without the blank line that ends them.
std::optional<std::string> readRequestHead(int fd, int wakeup)
{
    std::string received;
    char buffer[4096];
    while (received.size() < kMaxRequestHead)
    {
        const size_t end = received.find("\r\n\r\n");
        if (end != std::string::npos)
            return received.substr(0, end + 2);
        if (!waitFor(fd, POLLIN, wakeup))
            return std::nullopt;
        const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return std::nullopt;
        received.append(buffer, static_cast<size_t>(got));
    }
    return std::nullopt;
}

const char* reasonPhrase(int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::string requestPath(const std::string& head)
{
    // "GET /path HTTP/1.1"
    const size_t start = head.find(' ');
    if (start == std::string::npos)
        return {};
    const size_t end = head.find(' ', start + 1);
    return head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

}  // namespace

HttpTestReply textReply(int status, std::string body)
{
    HttpTestReply reply;
    reply.status = status;
    reply.headers = {"Content-Type: text/plain"};
    reply.body = std::move(body);
    return reply;
}

HttpTestReply redirectReply(int status, const std::string& location, std::string body)
{
    HttpTestReply reply = textReply(status, std::move(body));
    reply.headers.push_back("Location: " + location);
    return reply;
}

HttpTestReply stallingReply(std::string body, size_t bytesBeforeStall)
{
    HttpTestReply reply = textReply(200, std::move(body));
    reply.stallAfter = bytesBeforeStall;
    return reply;
}

HttpTestReply echoReply()
{
    HttpTestReply reply;
    reply.echoRequest = true;
    return reply;
}

HttpTestServer::HttpTestServer()
{
    listener = loopbackSocket(boundPort);
    if (listen(listener, 64) != 0)
    {
        close(listener);
        throwErrno("listen");
    }
    wakeup = eventfd(0, EFD_CLOEXEC);
    if (wakeup < 0)
    {
        close(listener);
        throwErrno("eventfd");
    }
    server = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer()
{
    const uint64_t one = 1;
    (void)!write(wakeup, &one, sizeof one);
    server.join();
    for (int connection : stalled)
        close(connection);
    close(wakeup);
    close(listener);
}

std::string HttpTestServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(boundPort) + path;
}

void HttpTestServer::setReply(const std::string& path, HttpTestReply reply)
{
    const std::lock_guard<std::mutex> lock(mutex);
    replies[path] = std::move(reply);
}

std::vector<std::string> HttpTestServer::requestHeads() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return heads;
}

size_t HttpTestServer::stalledBytesSent() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return stalledBytes;
}

void HttpTestServer::serve()
{
    while (true)
    {
        std::vector<pollfd> fds = {{wakeup, POLLIN, 0}, {listener, POLLIN, 0}};
        for (int connection : stalled)
            fds.push_back({connection, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        // A held connection that turns readable has been closed by the client (or sent more,
        // which no test does): let it go.
        for (size_t i = fds.size(); i-- > 2;)
        {
            if (fds[i].revents != 0)
            {
                close(fds[i].fd);
                stalled.erase(stalled.begin() + static_cast<std::ptrdiff_t>(i - 2));
            }
        }
        if ((fds[1].revents & POLLIN) != 0)
        {
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                answer(connection);
        }
    }
}

void HttpTestServer::answer(int connection)
{
    const std::optional<std::string> head = readRequestHead(connection, wakeup);
    if (!head)
    {
        close(connection);
        return;
    }

    HttpTestReply reply;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        heads.push_back(*head);
        const auto found = replies.find(requestPath(*head));
        if (found != replies.end())
            reply = found->second;
        else
            reply = textReply(404, "no reply for this path\n");
    }
    if (reply.echoRequest)
        reply.body = *head;

    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status)
                      + "\r\nContent-Length: " + std::to_string(reply.body.size())
                      + "\r\nConnection: close\r\n";
    for (const std::string& line : reply.headers)
        out += line + "\r\n";
    out += "\r\n";
    const size_t bodyBytes =
        reply.stallAfter ? std::min(*reply.stallAfter, reply.body.size()) : reply.body.size();
    out.append(reply.body, 0, bodyBytes);

    const bool sent = sendAll(connection, out, wakeup);
    if (sent && reply.stallAfter)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stalledBytes += bodyBytes;
        }
        stalled.push_back(connection);
        return;
    }
    // Closing with unread request bytes would reset the connection; the client sends none.
    shutdown(connection, SHUT_WR);
    close(connection);
}

RefusingPort::RefusingPort()
{
    socketFd = loopbackSocket(boundPort);
}

RefusingPort::~RefusingPort()
{
    close(socketFd);
}

std::string RefusingPort::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(boundPort) + path;
}

}  // namespace Dravlin::Testing
