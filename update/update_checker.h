#pragma once

#include <cstdint>
#include <string>

namespace Dravlin {

enum class UpdateStatus : int32_t
{
    Failed = 0,
    UpToDate = 1,
    NewerAvailable = 2,
};

struct UpdateCheckResult
{
    UpdateStatus status = UpdateStatus::Failed;
    // NewerAvailable: the server's version text; otherwise a sentence on the outcome.
    std::string message;
};

// Asks the maker's server for the newest version and compares it with the running one.
// Holds nothing but its user-agent text; each check is independent and may be repeated.
class UpdateChecker
{
public:
    explicit UpdateChecker(std::string userAgent);

    // Background thread: blocks for up to about kUpdateCheckTimeoutMs. Several checks may
    // run at once on one checker.
    UpdateCheckResult check(const std::string& url, const std::string& currentVersion) const;

private:
    std::string userAgent;
};

}  // namespace Dravlin
