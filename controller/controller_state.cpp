#include "controller/controller_state.h"

#include "base/source/fstreamer.h"

#include <cmath>

using namespace Steinberg;

namespace Dravlin {

bool writeControllerState(IBStream* stream, double zoomFactor)
{
    if (!stream)
        return false;
    IBStreamer streamer(stream, kLittleEndian);
    return streamer.writeInt32(kControllerStateVersion) && streamer.writeDouble(zoomFactor);
}

std::optional<double> readControllerState(IBStream* stream)
{
    if (!stream)
        return std::nullopt;
    IBStreamer streamer(stream, kLittleEndian);
    int32 version = 0;
    if (!streamer.readInt32(version) || version < kControllerStateVersion)
        return std::nullopt;
    double zoom = 0.0;
    if (!streamer.readDouble(zoom) || !std::isfinite(zoom))
        return std::nullopt;
    return zoom;
}

}  // namespace Dravlin
