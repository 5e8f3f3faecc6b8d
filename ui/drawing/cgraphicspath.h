#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/crect.h"

#include <vector>

namespace Ui {

// A shape to fill or stroke, made by CDrawContext; whoever asked for it forgets it.
class CGraphicsPath : public CBaseObject
{
public:
    enum class Op
    {
        MoveTo,
        LineTo,
        Close,
        RoundRect,
        Rect,
    };
    struct Element
    {
        Op op;
        CRect rect;  // MoveTo and LineTo use left and top
        CCoord radius = 0;
    };

    void beginSubpath(const CPoint& start) { elements.push_back({Op::MoveTo, CRect(start, {}), 0}); }
    void addLine(const CPoint& to) { elements.push_back({Op::LineTo, CRect(to, {}), 0}); }
    void closeSubpath() { elements.push_back({Op::Close, {}, 0}); }
    void addRect(const CRect& rect) { elements.push_back({Op::Rect, rect, 0}); }
    // A radius larger than half the shorter side is cut down to it.
    void addRoundRect(const CRect& rect, CCoord radius) { elements.push_back({Op::RoundRect, rect, radius}); }

    const std::vector<Element>& getElements() const { return elements; }

private:
    std::vector<Element> elements;
};

}  // namespace Ui
