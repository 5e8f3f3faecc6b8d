#include "update/update_checker.h"

#include "update/http_client.h"
#include "update/update_endpoint.h"
#include "update/version_text.h"

#include <utility>

namespace Dravlin {

UpdateChecker::UpdateChecker(std::string userAgent)
: userAgent(std::move(userAgent))
{
}

UpdateCheckResult UpdateChecker::check(const std::string& url, const std::string& currentVersion) const
{
    HttpResponse response;
    {
        const HttpClient client({}, userAgent);
        response = client.get(url, {}, kUpdateCheckTimeoutMs, true);
    }

    if (response.status == 0)
        return {UpdateStatus::Failed, "Unable to reach server"};
    if (response.status != 200)
        return {UpdateStatus::Failed, "Incorrect response code status" + std::to_string(response.status)};

    const std::string serverText = trimTrailingNewlines(std::move(response.body));
    Version server;
    if (!parseVersion(serverText, server))
        return {UpdateStatus::Failed, "Invalid server version format: \"" + serverText + "\""};
    Version current;
    if (!parseVersion(currentVersion, current))
        return {UpdateStatus::Failed, "Invalid current version format: \"" + currentVersion + "\""};

    if (compareVersions(server, current) == 1)
        return {UpdateStatus::NewerAvailable, serverText};
    return {UpdateStatus::UpToDate,
            "Server version (" + serverText + ") is not newer than current (" + currentVersion + ")"};
}

}  // namespace Dravlin
