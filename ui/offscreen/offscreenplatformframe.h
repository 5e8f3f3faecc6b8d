#pragma once

#include "ui/offscreen/offscreenwindow.h"
#include "ui/platform/iplatformframe.h"

#include <cstdint>

struct _cairo_surface;

namespace Ui {

// A frame's window that is an image in memory: for tests, tools and benchmarks.
class OffscreenPlatformFrame : public IPlatformFrame
{
public:
    // window may be null (in-process use); otherwise its functions are filled in.
    OffscreenPlatformFrame(IPlatformFrameCallback* frame, UiOffscreenWindow* window);
    ~OffscreenPlatformFrame() override;

    void invalidated() override {}
    void sizeChanged() override;
    bool doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback) override;

    // The picture's size follows the frame's points and zoom unless set here.
    void setPixelSize(int32_t width, int32_t height) override;
    int32_t pixelWidth() const { return width; }
    int32_t pixelHeight() const { return height; }
    // Draws what is invalid (everything after a resize); the number of rectangles drawn.
    int32_t render();
    _cairo_surface* surface() const { return image; }

    CMouseEventResult mouseDown(double x, double y, int32_t buttons);
    CMouseEventResult mouseMoved(double x, double y, int32_t buttons);
    CMouseEventResult mouseUp(double x, double y, int32_t buttons);
    bool wheel(double x, double y, float distance, int32_t buttons);

private:
    CPoint toPoints(double x, double y) const;
    void ensureSurface();

    IPlatformFrameCallback* frame;
    UiOffscreenWindow* window;
    _cairo_surface* image = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool explicitSize = false;
    bool drawAll = true;
};

}  // namespace Ui
