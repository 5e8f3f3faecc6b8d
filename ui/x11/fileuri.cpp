#include "ui/x11/fileuri.h"

#include <filesystem>
#include <system_error>

namespace Ui {

namespace {

bool keptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string fileUriFromPath(const std::string& utf8Path)
{
    if (utf8Path.empty())
        return {};
    std::string path = utf8Path;
    if (path.front() != '/')
    {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error)
            return {};
        path = absolute.lexically_normal().string();
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    uri.reserve(uri.size() + path.size() * 3);
    for (const char ch : path)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c))
        {
            uri += ch;
            continue;
        }
        uri += '%';
        uri += hex[c >> 4];
        uri += hex[c & 0x0f];
    }
    return uri;
}

}  // namespace Ui
