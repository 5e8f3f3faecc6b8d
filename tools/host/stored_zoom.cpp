#include "tools/host/stored_zoom.h"

#include "base/source/fstreamer.h"
#include "public.sdk/source/common/memorystream.h"

namespace Dravlin::Testing {

Steinberg::tresult setStoredZoom(Steinberg::Vst::IEditController& controller, double zoom)
{
    // Written here byte for byte, not with the controller's own writer: a host keeps these
    // bytes in its projects, whatever the controller's code says today.
    Steinberg::MemoryStream stream;
    Steinberg::IBStreamer writer(&stream, kLittleEndian);
    writer.writeInt32(1);
    writer.writeDouble(zoom);
    stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return controller.setState(&stream);
}

}  // namespace Dravlin::Testing
