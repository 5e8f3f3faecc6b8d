#include "platform/guid_string.h"

#if defined(_WIN32)
#include <objbase.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Dravlin::Platform {

namespace {

struct Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

std::string format(const Guid& g)
{
    char text[39];
    std::snprintf(text, sizeof text, "{%08lX-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX}",
                  static_cast<unsigned long>(g.data1), g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2],
                  g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

}  // namespace

#if defined(_WIN32)
std::string makeGuidString()
{
    GUID made;
    if (CoCreateGuid(&made) != S_OK)
        return {};
    Guid g;
    g.data1 = made.Data1;
    g.data2 = made.Data2;
    g.data3 = made.Data3;
    std::memcpy(g.data4, made.Data4, sizeof g.data4);
    return format(g);
}
#else
std::string makeGuidString()
{
    uint8_t bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes)
    {
        const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return {};
        }
        filled += static_cast<size_t>(got);
    }
    Guid g;
    std::memcpy(&g, bytes, sizeof g);
    // A random GUID: version 4, and the variant bits of RFC 4122.
    g.data3 = static_cast<uint16_t>((g.data3 & 0x0FFF) | 0x4000);
    g.data4[0] = static_cast<uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return format(g);
}
#endif

}  // namespace Dravlin::Platform
