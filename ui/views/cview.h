#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/cbuttonstate.h"
#include "ui/base/cmouseeventresult.h"
#include "ui/base/crect.h"
#include "ui/base/sharedpointer.h"
#include "ui/drawing/cbitmap.h"

#include <vector>

namespace Ui {

class CDrawContext;
class CFrame;
class IDragCallback;
class IViewListener;
struct DragDescription;

// The base of everything on screen. A view's size is in its parent's coordinates; mouse
// positions reach it in those coordinates too. A view belongs to its container, which holds
// one reference on it.
class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    CView(const CView& other);

    virtual CView* newCopy() const { return new CView(*this); }

    // Drawing. updateRect is in the parent's coordinates; the default draws the whole view.
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(size); }
    void setBackground(CBitmap* bitmap) { background = bitmap; }
    CBitmap* getBackground() const { return background.get(); }

    // Mouse. A view that handles a press receives the moves and the release that follow it.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    // distance > 0 scrolls up; true when taken.
    virtual bool onWheel(const CPoint& where, float distance, const CButtonState& buttons);
    virtual bool hitTest(const CPoint& where) const { return size.pointInside(where); }

    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible; }
    void setMouseEnabled(bool enabled) { mouseEnabled = enabled; }
    bool getMouseEnabled() const { return mouseEnabled; }

    // Marks the view for redrawing; rect is in the parent's coordinates.
    virtual void invalid() { invalidRect(size); }
    virtual void invalidRect(const CRect& rect);

    CView* getParentView() const { return parent; }
    virtual CFrame* getFrame() const;
    bool isAttached() const { return attachedToParent; }
    // Called by the parent when it is (or becomes) part of a frame, and when it lets go.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);

    void registerViewListener(IViewListener* listener);
    void unregisterViewListener(IViewListener* listener);

    // Starts dragging data out of the view; false when no drag could start.
    bool doDrag(const DragDescription& description, const SharedPointer<IDragCallback>& callback = nullptr);

protected:
    ~CView() override;

    template <typename Call>
    void forEachViewListener(Call call);

    CRect size;

private:
    CView* parent = nullptr;
    SharedPointer<CBitmap> background;
    bool visible = true;
    bool mouseEnabled = true;
    bool attachedToParent = false;
    std::vector<IViewListener*> viewListeners;
};

}  // namespace Ui
