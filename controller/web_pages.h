#pragma once

// The maker's web pages that the settings page opens, each at "https://" + kWebSiteHost + path.

#include "update/server_hosts.h"

#include <string>

namespace Dravlin {

constexpr const char* kDownloadPagePath = "/plugin/tonquil/#downloadoverlay";
constexpr const char* kHelpPagePath = "/help/tonquil/welcome/";
constexpr const char* kMorePluginsPagePath = "/plugins/";

inline std::string webPageAddress(const char* path)
{
    return std::string("https://") + kWebSiteHost + path;
}

}  // namespace Dravlin
