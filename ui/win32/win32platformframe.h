#pragma once

#include "ui/platform/framerendering.h"
#include "ui/platform/iplatformframe.h"

#include <windows.h>

#include <cstdint>
#include <memory>

struct _cairo_surface;

namespace Ui {

// A frame's window on Windows: a child of the host's window, of this module's own window
// class. The host's thread runs no loop of ours: the window's own messages drive it. At every
// tick of its 16 ms timer it runs the main queue's tasks and draws whatever is invalid into
// its image at the frame's scale, a DIB section that cairo draws into directly; WM_PAINT then
// copies those rectangles onto the window. What is not invalid is never drawn, and an idle
// window draws nothing. A drag runs the system's OLE drag loop from the press or move that
// starts it. UI thread only.
class Win32PlatformFrame : public IPlatformFrame
{
public:
    static constexpr UINT kTimerMilliseconds = 16;

    // Null when parent is not a window or the window cannot be made.
    static std::unique_ptr<Win32PlatformFrame> create(IPlatformFrameCallback* frame, HWND parent);
    // Destroys the window and its timer and frees every GDI object it made.
    ~Win32PlatformFrame() override;
    Win32PlatformFrame(const Win32PlatformFrame&) = delete;
    Win32PlatformFrame& operator=(const Win32PlatformFrame&) = delete;

    void invalidated() override {}
    void sizeChanged() override;
    void setPixelSize(int32_t width, int32_t height) override;
    bool doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback) override;

    HWND window() const { return hwnd; }
    int32_t pixelWidth() const { return width; }
    int32_t pixelHeight() const { return height; }
    bool isDragging() const { return dragging; }
    // Frames drawn since the window opened.
    uint64_t framesDrawn() const { return frames; }

    // What a tick of the timer does: the main queue, then one frame. Answers the number of
    // rectangles drawn.
    size_t tick();
    // Draws what is invalid now (everything after a resize) into the image and marks it for
    // the window's next WM_PAINT; answers the number of rectangles drawn.
    size_t render();

private:
    explicit Win32PlatformFrame(IPlatformFrameCallback* frame);
    bool open(HWND parent);
    void close();

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    void buttonDown(int32_t button, bool doubleClick, WPARAM wParam, LPARAM lParam);
    void buttonUp(int32_t button, WPARAM wParam, LPARAM lParam);
    void mouseMoved(WPARAM wParam, LPARAM lParam);
    void wheel(WPARAM wParam, LPARAM lParam);
    void captureLost();
    void handOverToDrag();
    void releaseCapture();

    void applySize();
    bool ensureBacking();
    void freeBacking();
    CPoint toPoints(int32_t x, int32_t y) const;

    IPlatformFrameCallback* frame;
    HWND hwnd = nullptr;
    bool classAcquired = false;
    bool timerRunning = false;
    bool oleInitialized = false;
    // What outlives the frame while a call out of it is still running: a drag's loop runs the
    // host's messages, and the host may close the editor meanwhile. Handlers look at it when
    // the call returns; the drag then gives back the frame's hold on OLE.
    struct Life
    {
        bool alive = true;
        bool oleToRelease = false;
    };
    std::shared_ptr<Life> life = std::make_shared<Life>();

    HDC memory = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    _cairo_surface* backing = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool explicitSize = false;
    bool drawAll = true;
    uint64_t frames = 0;

    int32_t heldButtons = 0;
    bool captured = false;
    bool releasingCapture = false;
    bool dragging = false;
    bool dragEnded = false;
};

}  // namespace Ui
