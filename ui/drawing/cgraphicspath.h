#pragma once

#include "ui/base/cbaseobject.h"
#include "ui/base/crect.h"

#include <vector>

namespace Ui {

// A shape to fill or stroke, made by CDrawContext; whoever asked for it forgets it. Only
// rounded rectangles are drawn as paths, so that is all a path holds.
class CGraphicsPath : public CBaseObject
{
public:
    struct Element
    {
        CRect rect;
        CCoord radius = 0;
    };

    // A radius larger than half the shorter side is cut down to it.
    void addRoundRect(const CRect& rect, CCoord radius) { elements.push_back({rect, radius}); }

    const std::vector<Element>& getElements() const { return elements; }

protected:
    ~CGraphicsPath() override = default;

private:
    std::vector<Element> elements;
};

}  // namespace Ui
