#pragma once

#include "ui/platform/framerendering.h"
#include "ui/platform/iplatformframe.h"
#include "ui/platform/irunloop.h"
#include "ui/x11/x11atoms.h"
#include "ui/x11/x11buttonstate.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

struct _cairo_surface;
struct _cairo_device;

namespace Ui {

class XdndSource;
class X11ShmImage;

// A frame's window on X11: a child of the host's window on a connection of its own, so that
// nothing of it touches the host's connection or the process's X state. It waits on the
// host's run loop: events as they arrive on the connection, and at every tick of its timer
// the main queue's tasks and one frame of whatever is invalid, drawn into an image at the
// frame's scale and copied onto the window (what is not invalid is never drawn; an idle
// window draws nothing). UI thread only.
class X11PlatformFrame : public IPlatformFrame, private IRunLoop::EventHandler, private IRunLoop::TimerHandler
{
public:
    static constexpr uint64_t kTimerMilliseconds = 16;

    // Null when the display cannot be reached, parent is not a window, or the run loop takes
    // neither the connection nor the timer.
    static std::unique_ptr<X11PlatformFrame> create(IPlatformFrameCallback* frame, uint32_t parent,
                                                    IRunLoop* runLoop);
    ~X11PlatformFrame() override;
    X11PlatformFrame(const X11PlatformFrame&) = delete;
    X11PlatformFrame& operator=(const X11PlatformFrame&) = delete;

    void invalidated() override {}
    void sizeChanged() override;
    void setPixelSize(int32_t width, int32_t height) override;
    bool doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback) override;

    uint32_t window() const { return windowId; }
    int32_t pixelWidth() const { return width; }
    int32_t pixelHeight() const { return height; }
    bool isDragging() const { return drag != nullptr; }
    // Frames drawn and rectangles copied onto the window since it opened.
    uint64_t framesDrawn() const { return frames; }

    // What a tick of the timer does: the events waiting, the main queue, one frame. Answers
    // the number of rectangles drawn.
    size_t tick();
    // Draws what is invalid now (everything after a resize) and copies it onto the window.
    size_t render();
    // Waits until the server has handled every request sent so far; false when the
    // connection is broken.
    bool sync();

private:
    X11PlatformFrame(IPlatformFrameCallback* frame, IRunLoop* runLoop);
    bool open(uint32_t parent);
    void close();

    void onEvent() override;
    void onTimer() override;
    void handleEvents();
    void handleEvent(const xcb_generic_event_t* event);
    void handleButtonPress(const xcb_button_press_event_t* event);
    void handleButtonRelease(const xcb_button_release_event_t* event);
    void handleMotion(const xcb_motion_notify_event_t* event);
    void handleLeave(const xcb_leave_notify_event_t* event);
    void cancelMouse();
    void handOverToDrag();
    void grabPointer(uint32_t time);
    void ungrabPointer();
    void endDragIfDone();
    void connectionBroke();

    void applySize();
    bool ensureBacking();
    void findDirectUpload();
    void copyToWindow(const std::vector<PixelRect>& rects);
    CPoint toPoints(int32_t x, int32_t y) const;

    IPlatformFrameCallback* frame;
    IRunLoop* runLoop;
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
    xcb_visualtype_t* visual = nullptr;
    X11Atoms atoms;
    xcb_window_t windowId = XCB_WINDOW_NONE;
    bool eventsRegistered = false;
    bool timerRegistered = false;
    bool broken = false;

    _cairo_surface* windowSurface = nullptr;
    _cairo_surface* backing = nullptr;
    // The image lies in memory shared with the server where the screen's pixel layout is the
    // image's (directUpload); otherwise it is copied through cairo's xcb surface.
    std::unique_ptr<X11ShmImage> shared;
    bool directUpload = false;
    xcb_gcontext_t gc = XCB_NONE;
    std::vector<PixelRect> exposed;
    int32_t width = 0;
    int32_t height = 0;
    bool explicitSize = false;
    bool drawAll = true;
    uint64_t frames = 0;

    int32_t heldButtons = 0;
    bool pointerGrabbed = false;
    DoubleClickDetector clicks;
    uint32_t eventTime = XCB_CURRENT_TIME;
    int16_t eventRootX = 0;
    int16_t eventRootY = 0;
    bool dragStarted = false;

    std::unique_ptr<XdndSource> drag;
};

}  // namespace Ui
