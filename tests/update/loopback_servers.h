#pragma once

// The Windows tests' view of the servers that loopback_servers.py runs on the Linux side:
// their addresses come from the environment, and each reply is spelled out in its path.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Dravlin::Testing {

// The value of one of the script's variables; a failure of the test when it is not set, since
// then the program was not started through the script.
inline std::string loopbackSetting(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
    {
        ADD_FAILURE() << name << " is not set: run the program through tests/update/loopback_servers.py";
        return "http://127.0.0.1:9";
    }
    return value;
}

inline std::string httpUrl(const std::string& path)
{
    return loopbackSetting("TONQUIL_TEST_HTTP_URL") + path;
}

inline std::string httpsUrl(const std::string& path)
{
    return loopbackSetting("TONQUIL_TEST_HTTPS_URL") + path;
}

inline std::string wrongHostHttpsUrl(const std::string& path)
{
    return loopbackSetting("TONQUIL_TEST_WRONG_HOST_HTTPS_URL") + path;
}

inline std::string refusingUrl(const std::string& path)
{
    return loopbackSetting("TONQUIL_TEST_REFUSING_URL") + path;
}

// "127.0.0.1:<port>" of the plain HTTP server, as a Host line names it.
inline std::string httpHostAndPort()
{
    const std::string url = httpUrl("");
    return url.substr(url.find("//") + 2);
}

// Every byte but letters, digits and "-._~" as %XX.
inline std::string percentEncoded(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~')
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

// Paths of the server's replies.
inline std::string replyPath(int status, std::string_view body)
{
    return "/status/" + std::to_string(status) + "/" + percentEncoded(body);
}

inline std::string redirectPath(int status, std::string_view location)
{
    return "/redirect/" + std::to_string(status) + "/" + percentEncoded(location);
}

inline std::string stallPath(size_t bytesBeforeStall)
{
    return "/stall/" + std::to_string(bytesBeforeStall);
}

constexpr const char* kEchoPath = "/echo";

}  // namespace Dravlin::Testing
