#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/platform/iplatformframe.h"

#if TONQUIL_UI_X11
#include "ui/x11/x11platformframe.h"
#endif
#if TONQUIL_UI_WIN32
#include "ui/win32/win32dpi.h"
#include "ui/win32/win32platformframe.h"
#include "ui/win32/win32windowclass.h"
#endif

#include <cstdint>

namespace Ui {

bool isPlatformTypeAvailable(PlatformType type)
{
#if TONQUIL_UI_X11
    if (type == PlatformType::X11EmbedWindowID)
        return true;
#endif
#if TONQUIL_UI_WIN32
    if (type == PlatformType::HWND)
        return true;
#endif
    return type == PlatformType::Offscreen;
}

double platformScaleFactorOf(void* parent, PlatformType type)
{
#if TONQUIL_UI_WIN32
    if (type == PlatformType::HWND && parent)
        return windowScaleFactor(static_cast<::HWND>(parent));
#endif
    (void)parent;
    (void)type;
    return 1;
}

void releasePlatformWindows()
{
#if TONQUIL_UI_WIN32
    Win32WindowClass::releaseAtExit();
#endif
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
        case PlatformType::HWND:
#if TONQUIL_UI_WIN32
            return Win32PlatformFrame::create(frame, static_cast<::HWND>(parent));
#else
            return nullptr;
#endif
    }
    return nullptr;
}

}  // namespace Ui
