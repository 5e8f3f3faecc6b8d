#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/platform/iplatformframe.h"

namespace Ui {

bool isPlatformTypeAvailable(PlatformType type)
{
    return type == PlatformType::Offscreen;
}

std::unique_ptr<IPlatformFrame> createPlatformFrame(IPlatformFrameCallback* frame, void* parent, PlatformType type,
                                                    const PlatformFrameConfig&)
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
        case PlatformType::X11EmbedWindowID: return nullptr;
    }
    return nullptr;
}

}  // namespace Ui
