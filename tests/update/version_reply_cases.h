#pragma once

// What the update check makes of each update text a server may send.

#include "update/update_checker.h"

#include <string>
#include <vector>

namespace Dravlin::Testing {

// The current version that the cases here and in the update check's tests are written
// against: a fixed point of their own rather than the product's version, which moves with
// every release while what these cases check does not.
constexpr const char* kCasesCurrentVersion = "1.0.1.1";

inline std::string invalidServer(const std::string& text)
{
    return "Invalid server version format: \"" + text + "\"";
}

inline std::string notNewer(const std::string& server)
{
    return "Server version (" + server + ") is not newer than current (" + kCasesCurrentVersion + ")";
}

struct VersionReplyCase
{
    std::string body;
    UpdateStatus status;
    std::string message;
};

inline std::vector<VersionReplyCase> versionReplyCases()
{
    return {
        {"1.0.2.0\r\n", UpdateStatus::NewerAvailable, "1.0.2.0"},
        {"1.0.2.0", UpdateStatus::NewerAvailable, "1.0.2.0"},
        {"1.0.2.0\n\n\r\n\r", UpdateStatus::NewerAvailable, "1.0.2.0"},
        {"2.0.0.0", UpdateStatus::NewerAvailable, "2.0.0.0"},
        {"1.0.10.0", UpdateStatus::NewerAvailable, "1.0.10.0"},
        {"1.0.1.2", UpdateStatus::NewerAvailable, "1.0.1.2"},
        {"01.002.3.4\r\n", UpdateStatus::NewerAvailable, "01.002.3.4"},
        {"1.0.1.2147483647", UpdateStatus::NewerAvailable, "1.0.1.2147483647"},
        {"1.0.1.1", UpdateStatus::UpToDate, notNewer("1.0.1.1")},
        {"1.0.1.1\r\n", UpdateStatus::UpToDate, notNewer("1.0.1.1")},
        {"001.0.01.1", UpdateStatus::UpToDate, notNewer("001.0.01.1")},
        {"1.0.1.0", UpdateStatus::UpToDate, notNewer("1.0.1.0")},
        {"0.9.9.9", UpdateStatus::UpToDate, notNewer("0.9.9.9")},
        {"", UpdateStatus::Failed, invalidServer("")},
        {"\r\n", UpdateStatus::Failed, invalidServer("")},
        {" 1.0.2.0", UpdateStatus::Failed, invalidServer(" 1.0.2.0")},
        {"1.0.2.0 \r\n", UpdateStatus::Failed, invalidServer("1.0.2.0 ")},
        {"1.0.2.0\t", UpdateStatus::Failed, invalidServer("1.0.2.0\t")},
        {"1.0.2", UpdateStatus::Failed, invalidServer("1.0.2")},
        {"v1.0.2.0", UpdateStatus::Failed, invalidServer("v1.0.2.0")},
        {"1.0.2.0\r\n1.0.3.0\r\n", UpdateStatus::Failed, invalidServer("1.0.2.0\r\n1.0.3.0")},
        {"\xEF\xBB\xBF"
         "1.0.2.0",
         UpdateStatus::Failed,
         invalidServer("\xEF\xBB\xBF"
                       "1.0.2.0")},
        {"1.0.1.2147483648", UpdateStatus::Failed, invalidServer("1.0.1.2147483648")},
        {std::string("1.0.2.0\0", 8), UpdateStatus::Failed, invalidServer(std::string("1.0.2.0\0", 8))},
        {"<html>a captive portal</html>", UpdateStatus::Failed,
         invalidServer("<html>a captive portal</html>")},
    };
}

}  // namespace Dravlin::Testing
