// The update tests' servers under wine: those that loopback_servers.py runs on the Linux side.
// Their addresses come from the environment; each reply is spelled out in its path, below a
// first part that is this object's own, under which the script keeps what was asked of it.

#include "tests/update/test_servers.h"

#include "update/http_client.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Dravlin::Testing {

namespace {

// The value of one of the script's variables; a failure of the test when it is not set, since
// then the program was not started through the script.
std::string loopbackSetting(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
    {
        ADD_FAILURE() << name << " is not set: run the program through tests/update/loopback_servers.py";
        return "http://127.0.0.1:9";
    }
    return value;
}

// Every byte but letters, digits and "-_~" as %XX: a dot too, since libcurl would take a part
// of one or two dots for a step in the path.
std::string percentEncoded(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '_' || byte == '~')
        {
            out += c;
        }
        else
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

struct TestServers::Servers
{
    std::string http = loopbackSetting("TONQUIL_TEST_HTTP_URL");
    std::string session;

    // What the script recorded for this object's paths.
    std::string record(const char* what) const
    {
        const HttpResponse response =
            HttpClient({}, "test servers").get(http + session + what, {}, 10000, false);
        if (response.status != 200)
            ADD_FAILURE() << "no record " << what << " from the loopback servers: " << response.error;
        return response.body;
    }
};

TestServers::TestServers()
: servers(std::make_unique<Servers>())
{
    static std::atomic<int> objects{0};
    servers->session = "/" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(objects++);
}

TestServers::~TestServers() = default;

std::string TestServers::reply(int status, std::string_view body, const std::vector<std::string>& headerLines)
{
    std::string path = servers->session + "/status/" + std::to_string(status) + "/" + percentEncoded(body);
    for (const std::string& line : headerLines)
        path += "/" + percentEncoded(line);
    return path;
}

std::string TestServers::bytes(size_t count)
{
    return servers->session + "/bytes/" + std::to_string(count);
}

std::string TestServers::echo()
{
    return servers->session + "/echo";
}

std::string TestServers::stall(std::string_view body, size_t bytesBeforeStall)
{
    return servers->session + "/stall/" + std::to_string(bytesBeforeStall) + "/" + percentEncoded(body);
}

std::string TestServers::loop()
{
    return servers->session + "/loop";
}

std::string TestServers::url(const std::string& path) const
{
    return servers->http + path;
}

std::string TestServers::hostAndPort() const
{
    return servers->http.substr(servers->http.find("//") + 2);
}

std::string TestServers::refusingUrl(const std::string& path) const
{
    return loopbackSetting("TONQUIL_TEST_REFUSING_URL") + path;
}

std::string TestServers::httpsUrl(const std::string& path)
{
    return loopbackSetting("TONQUIL_TEST_HTTPS_URL") + path;
}

std::string TestServers::httpsTrustFile()
{
    return loopbackSetting("TONQUIL_TEST_CA_FILE");
}

std::string TestServers::wrongHostHttpsUrl(const std::string& path) const
{
    return loopbackSetting("TONQUIL_TEST_WRONG_HOST_HTTPS_URL") + path;
}

std::string TestServers::unrelatedCaFile() const
{
    return loopbackSetting("TONQUIL_TEST_OTHER_CA_FILE");
}

std::vector<std::string> TestServers::requestHeads() const
{
    // Each head is followed by the blank line that ended it.
    const std::string all = servers->record("/heads");
    std::vector<std::string> heads;
    for (size_t start = 0; start < all.size();)
    {
        const size_t end = all.find("\r\n\r\n", start);
        if (end == std::string::npos)
        {
            ADD_FAILURE() << "a request head without its end: " << all.substr(start);
            break;
        }
        heads.push_back(all.substr(start, end + 2 - start));
        start = end + 4;
    }
    return heads;
}

size_t TestServers::stalledBytesSent() const
{
    return std::strtoull(servers->record("/stalled").c_str(), nullptr, 10);
}

}  // namespace Dravlin::Testing
