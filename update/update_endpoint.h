#pragma once

// Where the update text lives and what the running plug-in sends and compares.
// The update text's address is "https://" + kUpdateHost + kUpdateTextPath.

#include "tonquil_version.h"
#include "update/server_hosts.h"

#include <cstdint>

namespace Dravlin {

constexpr const char* kUpdateUserAgent = "Tonquil VST 1.0";
constexpr uint32_t kUpdateCheckTimeoutMs = 15000;  // whole transfer
constexpr const char* kCurrentVersionText = kVersionText;
constexpr const char* kUpdateTextPath = "/tonquil/updates/vst/update.txt";

}  // namespace Dravlin
