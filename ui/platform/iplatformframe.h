#pragma once

#include "ui/base/cbuttonstate.h"
#include "ui/base/cmouseeventresult.h"
#include "ui/base/crect.h"
#include "ui/base/sharedpointer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ui {

class CDrawContext;
class FontSystem;
class IDragCallback;
class IRunLoop;
struct DragDescription;

// What a platform window asks of the frame it shows. Positions are in the frame's points.
class IPlatformFrameCallback
{
public:
    virtual ~IPlatformFrameCallback() = default;

    // The frame's size in points and the pixels per point it is shown at.
    virtual CRect platformGetSize() const = 0;
    virtual double platformGetScaleFactor() const = 0;
    virtual std::shared_ptr<FontSystem> platformGetFontSystem() const = 0;

    // Whether anything waits to be drawn; the union of it, in points.
    virtual bool platformHasInvalidRects() const = 0;
    virtual CRect platformGetInvalidBounds() const = 0;
    // Each invalid rectangle, in points; they do not overlap.
    virtual std::vector<CRect> platformGetInvalidRects() const = 0;
    // Draws every invalid rectangle into context (whose scale is the frame's) and forgets them;
    // answers how many there were.
    virtual size_t platformDrawInvalidRects(CDrawContext* context) = 0;
    // Draws the whole frame, as after a resize.
    virtual void platformDrawAll(CDrawContext* context) = 0;

    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseCancel() = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, float distance, const CButtonState& buttons) = 0;
};

// A frame's window on one platform: offscreen for tests and tools, X11 and Win32 for hosts.
class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() = default;

    // Something was invalidated: draw soon.
    virtual void invalidated() = 0;
    // The frame's size or scale changed.
    virtual void sizeChanged() = 0;
    // The window's size in pixels, as its host gives it.
    virtual void setPixelSize(int32_t width, int32_t height) = 0;
    // Starts a drag of the description's data; false when none could start.
    virtual bool doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback) = 0;
};

enum class PlatformType
{
    Offscreen,
    X11EmbedWindowID,
    HWND,
};

struct PlatformFrameConfig
{
    IRunLoop* runLoop = nullptr;  // needed by windows on X11
};

// Null when the platform type cannot be opened here or the window cannot be made.
std::unique_ptr<IPlatformFrame> createPlatformFrame(IPlatformFrameCallback* frame, void* parent,
                                                    PlatformType type, const PlatformFrameConfig& config);
bool isPlatformTypeAvailable(PlatformType type);
// The pixels per point that the system shows a window of the host's at, where it says (the
// window's DPI on Windows); 1 elsewhere.
double platformScaleFactorOf(void* parent, PlatformType type);
// At module exit: gives back what the platform windows keep between editors (the window
// class on Windows).
void releasePlatformWindows();

}  // namespace Ui
