#include "ui/offscreen/offscreenplatformframe.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/platform/framerendering.h"
#include "ui/tasks/tasks.h"
#include "ui/views/dragging.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace Ui {

namespace {

OffscreenPlatformFrame* self(void* window)
{
    return static_cast<OffscreenPlatformFrame*>(window);
}

void getPixelSizeEntry(void* window, int32_t* width, int32_t* height)
{
    if (width)
        *width = self(window)->pixelWidth();
    if (height)
        *height = self(window)->pixelHeight();
}

int32_t renderEntry(void* window, uint8_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    OffscreenPlatformFrame* frame = self(window);
    const int32_t drawn = frame->render();
    if (!pixels || width != frame->pixelWidth() || height != frame->pixelHeight() || stride < width * 4)
        return -1;
    cairo_surface_t* image = frame->surface();
    cairo_surface_flush(image);
    const unsigned char* source = cairo_image_surface_get_data(image);
    const int sourceStride = cairo_image_surface_get_stride(image);
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(pixels + static_cast<size_t>(row) * stride,
                    source + static_cast<size_t>(row) * sourceStride, static_cast<size_t>(width) * 4);
    return drawn;
}

// The entry points pass their callers' bits straight on as the toolkit's.
constexpr bool sameBit(int offscreen, int toolkit)
{
    return offscreen == toolkit;
}
static_assert(sameBit(UiOffscreenLeftButton, kLButton) && sameBit(UiOffscreenMiddleButton, kMButton)
              && sameBit(UiOffscreenRightButton, kRButton) && sameBit(UiOffscreenShift, kShift)
              && sameBit(UiOffscreenControl, kControl) && sameBit(UiOffscreenAlt, kAlt)
              && sameBit(UiOffscreenButton4, kButton4) && sameBit(UiOffscreenButton5, kButton5)
              && sameBit(UiOffscreenDoubleClick, kDoubleClick));

int32_t mouseDownEntry(void* window, double x, double y, uint32_t buttons)
{
    return self(window)->mouseDown(x, y, static_cast<int32_t>(buttons));
}

int32_t mouseMovedEntry(void* window, double x, double y, uint32_t buttons)
{
    return self(window)->mouseMoved(x, y, static_cast<int32_t>(buttons));
}

int32_t mouseUpEntry(void* window, double x, double y, uint32_t buttons)
{
    return self(window)->mouseUp(x, y, static_cast<int32_t>(buttons));
}

int32_t wheelEntry(void* window, double x, double y, float distance, uint32_t buttons)
{
    return self(window)->wheel(x, y, distance, static_cast<int32_t>(buttons)) ? 1 : 0;
}

int32_t idleEntry(void*)
{
    return static_cast<int32_t>(Tasks::runMainQueue());
}

}  // namespace

OffscreenPlatformFrame::OffscreenPlatformFrame(IPlatformFrameCallback* frame, UiOffscreenWindow* window)
: frame(frame)
, window(window)
{
    sizeChanged();
    if (window)
    {
        window->window = this;
        window->getPixelSize = getPixelSizeEntry;
        window->render = renderEntry;
        window->mouseDown = mouseDownEntry;
        window->mouseMoved = mouseMovedEntry;
        window->mouseUp = mouseUpEntry;
        window->wheel = wheelEntry;
        window->idle = idleEntry;
    }
}

OffscreenPlatformFrame::~OffscreenPlatformFrame()
{
    if (window)
    {
        window->window = nullptr;
        window->getPixelSize = nullptr;
        window->render = nullptr;
        window->mouseDown = nullptr;
        window->mouseMoved = nullptr;
        window->mouseUp = nullptr;
        window->wheel = nullptr;
        window->idle = nullptr;
    }
    if (image)
        cairo_surface_destroy(image);
}

void OffscreenPlatformFrame::sizeChanged()
{
    if (!explicitSize)
    {
        const CRect size = frame->platformGetSize();
        const double scale = frame->platformGetScaleFactor();
        width = pixelsFor(size.getWidth(), scale);
        height = pixelsFor(size.getHeight(), scale);
    }
    drawAll = true;
}

void OffscreenPlatformFrame::setPixelSize(int32_t newWidth, int32_t newHeight)
{
    explicitSize = true;
    width = newWidth;
    height = newHeight;
    drawAll = true;
}

void OffscreenPlatformFrame::ensureSurface()
{
    if (image && cairo_image_surface_get_width(image) == width
        && cairo_image_surface_get_height(image) == height)
        return;
    if (image)
        cairo_surface_destroy(image);
    image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    drawAll = true;
}

int32_t OffscreenPlatformFrame::render()
{
    ensureSurface();
    if (!drawAll && !frame->platformHasInvalidRects())
        return 0;
    const size_t drawn = renderFrame(*frame, image, width, height, drawAll);
    drawAll = false;
    return static_cast<int32_t>(drawn);
}

CPoint OffscreenPlatformFrame::toPoints(double x, double y) const
{
    const double scale = frame->platformGetScaleFactor();
    return CPoint(x / scale, y / scale);
}

CMouseEventResult OffscreenPlatformFrame::mouseDown(double x, double y, int32_t buttons)
{
    CPoint where = toPoints(x, y);
    return frame->platformOnMouseDown(where, CButtonState(buttons));
}

CMouseEventResult OffscreenPlatformFrame::mouseMoved(double x, double y, int32_t buttons)
{
    CPoint where = toPoints(x, y);
    return frame->platformOnMouseMoved(where, CButtonState(buttons));
}

CMouseEventResult OffscreenPlatformFrame::mouseUp(double x, double y, int32_t buttons)
{
    CPoint where = toPoints(x, y);
    return frame->platformOnMouseUp(where, CButtonState(buttons));
}

bool OffscreenPlatformFrame::wheel(double x, double y, float distance, int32_t buttons)
{
    return frame->platformOnMouseWheel(toPoints(x, y), distance, CButtonState(buttons));
}

bool OffscreenPlatformFrame::doDrag(const DragDescription& description,
                                    const SharedPointer<IDragCallback>& callback)
{
    if (!window || !window->startDrag || !description.data || description.data->getCount() == 0)
        return false;
    const void* bytes = nullptr;
    IDataPackage::Type type = IDataPackage::kError;
    const uint32_t size = description.data->getData(0, bytes, type);
    const bool started = window->startDrag(window->host, static_cast<int32_t>(type), bytes, size) != 0;
    if (callback)
        callback->dragEnded(started ? DragOperation::Copy : DragOperation::None);
    return started;
}

}  // namespace Ui
