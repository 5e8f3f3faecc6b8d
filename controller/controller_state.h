#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <optional>

namespace Dravlin {

// The controller's own state in the host project: an int32 version (1) and the editor zoom
// as a double, little endian.
constexpr Steinberg::int32 kControllerStateVersion = 1;

// False when the stream is null or refuses a byte.
bool writeControllerState(Steinberg::IBStream* stream, double zoomFactor);

// The stored zoom, or nothing for a null or short stream, a version below 1 or a zoom that
// is infinite or not a number. Later versions are read the same way.
std::optional<double> readControllerState(Steinberg::IBStream* stream);

}  // namespace Dravlin
