#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/platform/iplatformframe.h"

#if TONQUIL_UI_X11
#include "ui/x11/x11platformframe.h"
#endif

#include <cstdint>

namespace Ui {

bool isPlatformTypeAvailable(PlatformType type)
{
#if TONQUIL_UI_X11
    if (type == PlatformType::X11EmbedWindowID)
        return true;
#endif
    return type == PlatformType::Offscreen;
}

std::unique_ptr<IPlatformFrame> createPlatformFrame(IPlatformFrameCallback* frame, void* parent,
                                                    PlatformType type, const PlatformFrameConfig& config)
{
    if (!frame)
        return nullptr;
    switch (type)
    {
        case PlatformType::Offscreen:
        {
            auto* window = static_cast<UiOffscreenWindow*>(parent);
            if (window && window->structSize < sizeof(UiOffscreenWindow))
                return nullptr;
            return std::make_unique<OffscreenPlatformFrame>(frame, window);
        }
        case PlatformType::X11EmbedWindowID:
#if TONQUIL_UI_X11
            // The host's window id travels in the pointer.
            return X11PlatformFrame::create(frame, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parent)),
                                            config.runLoop);
#else
            (void)config;
            return nullptr;
#endif
    }
    return nullptr;
}

}  // namespace Ui
