#pragma once

#include "ui/base/ccolor.h"
#include "ui/views/cview.h"

#include <vector>

namespace Ui {

// A view that holds other views, drawn in the order they were added (later ones on top).
// Children's sizes are relative to the container's top left corner.
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    // Copies the container's own settings and a copy of every child.
    CViewContainer(const CViewContainer& other);

    CView* newCopy() const override { return new CViewContainer(*this); }

    // The container takes over the reference the caller holds. False (and the caller keeps
    // its reference) for a null view or one that already has a parent.
    virtual bool addView(CView* view, CView* before = nullptr);
    // withForget releases the container's reference on the view.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const { return index < children.size() ? children[index] : nullptr; }
    bool isChild(const CView* view) const;
    // The topmost visible child under where (in this container's own coordinates).
    CView* getViewAt(const CPoint& where) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // Paints the background; rect is in the container's own coordinates.
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

    // rect is in the container's own coordinates.
    void invalidRect(const CRect& rect) override;
    void invalid() override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

protected:
    ~CViewContainer() override;

    // Where the children's origin lies in the parent's coordinates.
    virtual CPoint getChildOrigin() const { return size.getTopLeft(); }
    void drawChildren(CDrawContext* context, const CRect& updateInner);

    std::vector<CView*> children;

private:
    CColor backgroundColor = kTransparentCColor;
    CView* mouseDownView = nullptr;
};

}  // namespace Ui
