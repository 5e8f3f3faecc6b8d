#pragma once

#include "ui/platform/iplatformframe.h"
#include "ui/views/cviewcontainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ui {

// The root of a view tree, shown in a platform window. It collects the rectangles that
// views invalidate and draws only those; it hands mouse events to the views. Its size is in
// points; the zoom (pixels per point) maps it onto the window.
class CFrame : public CViewContainer, public IPlatformFrameCallback
{
public:
    explicit CFrame(const CRect& size);

    bool open(void* parent, PlatformType type, const PlatformFrameConfig& config = {});
    // Removes every view, closes the window and forgets the caller's reference.
    void close();
    bool isOpen() const { return platformFrame != nullptr; }
    IPlatformFrame* getPlatformFrame() const { return platformFrame.get(); }

    void setZoom(double zoom);
    double getZoom() const { return zoom; }
    void setFontSystem(std::shared_ptr<FontSystem> system) { fontSystem = std::move(system); }
    void setViewSize(const CRect& rect, bool invalid = true) override;
    // The window's size in pixels, which may differ from points x zoom by rounding.
    void setPixelSize(int32_t width, int32_t height);

    CFrame* getFrame() const override { return const_cast<CFrame*>(this); }
    void invalidRect(const CRect& rect) override;
    const std::vector<CRect>& getInvalidRects() const { return invalidRects; }
    // How many invalid rectangles were drawn since the frame opened.
    uint64_t getDrawnRectCount() const { return drawnRects; }

    bool doDragFrom(CView* source, const DragDescription& description,
                    const SharedPointer<IDragCallback>& callback);

    // IPlatformFrameCallback
    CRect platformGetSize() const override { return getViewSize(); }
    double platformGetScaleFactor() const override { return zoom; }
    std::shared_ptr<FontSystem> platformGetFontSystem() const override { return fontSystem; }
    bool platformHasInvalidRects() const override { return !invalidRects.empty(); }
    CRect platformGetInvalidBounds() const override;
    std::vector<CRect> platformGetInvalidRects() const override { return invalidRects; }
    size_t platformDrawInvalidRects(CDrawContext* context) override;
    void platformDrawAll(CDrawContext* context) override;
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseCancel() override;
    bool platformOnMouseWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

protected:
    ~CFrame() override;

private:
    void drawOne(CDrawContext* context, const CRect& rect);

    std::unique_ptr<IPlatformFrame> platformFrame;
    std::shared_ptr<FontSystem> fontSystem;
    std::vector<CRect> invalidRects;
    double zoom = 1;
    uint64_t drawnRects = 0;
};

}  // namespace Ui
