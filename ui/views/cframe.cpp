#include "ui/views/cframe.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/views/dragging.h"

#include <cmath>

namespace Ui {

namespace {
// Beyond this many separate rectangles one covering rectangle is cheaper to keep and draw.
constexpr size_t kMaxInvalidRects = 16;
}  // namespace

CFrame::CFrame(const CRect& size)
: CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight()))
{
}

CFrame::~CFrame()
{
    removeAll(true);
    platformFrame.reset();
}

bool CFrame::open(void* parent, PlatformType type, const PlatformFrameConfig& config)
{
    if (platformFrame)
        return false;
    platformFrame = createPlatformFrame(this, parent, type, config);
    if (!platformFrame)
        return false;
    attached(nullptr);
    invalid();
    return true;
}

void CFrame::close()
{
    removeAll(true);
    if (isAttached())
        removed(nullptr);
    platformFrame.reset();
    invalidRects.clear();
    forget();
}

void CFrame::setZoom(double newZoom)
{
    if (!(newZoom > 0) || !std::isfinite(newZoom) || newZoom == zoom)
        return;
    zoom = newZoom;
    if (platformFrame)
        platformFrame->sizeChanged();
    invalid();
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(CRect(0, 0, rect.getWidth(), rect.getHeight()), invalidate);
    if (platformFrame)
        platformFrame->sizeChanged();
}

void CFrame::setPixelSize(int32_t width, int32_t height)
{
    if (platformFrame)
        platformFrame->setPixelSize(width, height);
    invalid();
}

void CFrame::invalidRect(const CRect& rect)
{
    if (!isAttached())
        return;
    CRect r = rect;
    r.bound(getViewSize());
    if (r.isEmpty())
        return;
    // Keep the list free of overlaps, so that nothing is drawn twice in a frame.
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (auto it = invalidRects.begin(); it != invalidRects.end(); ++it)
        {
            if (it->rectOverlap(r) || *it == r)
            {
                r.unite(*it);
                invalidRects.erase(it);
                merged = true;
                break;
            }
        }
    }
    invalidRects.push_back(r);
    if (invalidRects.size() > kMaxInvalidRects)
    {
        CRect all;
        for (const CRect& each : invalidRects)
            all.unite(each);
        invalidRects.assign(1, all);
    }
    if (platformFrame)
        platformFrame->invalidated();
}

CRect CFrame::platformGetInvalidBounds() const
{
    CRect all;
    for (const CRect& each : invalidRects)
        all.unite(each);
    return all;
}

void CFrame::drawOne(CDrawContext* context, const CRect& rect)
{
    // Whole pixels, so that no pixel at the edge is half old and half new.
    CRect aligned(std::floor(rect.left * zoom) / zoom, std::floor(rect.top * zoom) / zoom,
                  std::ceil(rect.right * zoom) / zoom, std::ceil(rect.bottom * zoom) / zoom);
    aligned.bound(getViewSize());
    context->saveGlobalState();
    context->setClipRect(aligned);
    drawRect(context, aligned);
    context->restoreGlobalState();
    ++drawnRects;
}

size_t CFrame::platformDrawInvalidRects(CDrawContext* context)
{
    // Drawing may invalidate again; that waits for the next frame.
    const std::vector<CRect> rects = std::move(invalidRects);
    invalidRects.clear();
    for (const CRect& rect : rects)
        drawOne(context, rect);
    return rects.size();
}

void CFrame::platformDrawAll(CDrawContext* context)
{
    invalidRects.clear();
    drawOne(context, getViewSize());
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onMouseUp(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseCancel()
{
    SharedPointer<CFrame> keep(this);
    return onMouseCancel();
}

bool CFrame::platformOnMouseWheel(const CPoint& where, float distance, const CButtonState& buttons)
{
    SharedPointer<CFrame> keep(this);
    return onWheel(where, distance, buttons);
}

bool CFrame::doDragFrom(CView*, const DragDescription& description,
                        const SharedPointer<IDragCallback>& callback)
{
    if (!platformFrame || !description.data)
        return false;
    return platformFrame->doDrag(description, callback);
}

}  // namespace Ui
