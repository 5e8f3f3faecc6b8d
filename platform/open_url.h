#pragma once

#include <string>

namespace Dravlin::Platform {

// Asks the desktop to open the address in the user's web browser; true when the request
// was handed over (on Linux: xdg-open was started, without a shell; it is reaped when it
// ends). Never waits for the browser.
bool openUrl(const std::string& url);

// Whether openUrl ever left a thread of this module waiting for a program to end (Linux):
// the module must then stay mapped, since such a thread may still run its code.
bool openUrlStartedReapers();

}  // namespace Dravlin::Platform
