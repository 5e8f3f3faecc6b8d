#pragma once

#include "ui/views/cviewcontainer.h"

namespace Ui {

// The part of a scroll view that shows its content: it clips to its own size and places its
// children shifted by the scroll offset, so the children keep their places in the content
// and only the offset moves.
class CScrollContainer : public CViewContainer
{
public:
    explicit CScrollContainer(const CRect& size);
    CScrollContainer(const CScrollContainer& other) = default;

    CView* newCopy() const override { return new CScrollContainer(*this); }

    // The content's point shown at the container's top left corner.
    void setScrollOffset(const CPoint& offset);
    const CPoint& getScrollOffset() const { return offset; }

protected:
    ~CScrollContainer() override = default;

    CPoint getChildOrigin() const override { return size.getTopLeft() - offset; }

private:
    CPoint offset;
};

}  // namespace Ui
