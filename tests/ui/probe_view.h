#pragma once

// A view for the window tests of every system: it fills itself with one colour and notes
// every draw and every mouse event it hears.

#include "ui/base/ccolor.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/views/cview.h"

#include <string>
#include <vector>

namespace Ui::Testing {

// Fills itself with one colour and notes every draw and every mouse event it hears.
class ProbeView : public CView
{
public:
    struct Event
    {
        std::string kind;
        CPoint where;
        int32_t buttons;
        float distance = 0;
    };

    ProbeView(const CRect& size, const CColor& colour)
    : CView(size)
    , colour(colour)
    {
    }
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(colour);
        context->drawRect(getViewSize(), kDrawFilled);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        events.push_back({"down", where, buttons()});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        events.push_back({"moved", where, buttons()});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override
    {
        events.push_back({"up", where, buttons()});
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel() override
    {
        events.push_back({"cancel", CPoint(), 0});
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override
    {
        events.push_back({"wheel", where, buttons(), distance});
        return true;
    }
    void setColour(const CColor& c)
    {
        colour = c;
        invalid();
    }

    CColor colour;
    int draws = 0;
    std::vector<Event> events;

protected:
    ~ProbeView() override = default;
};

}  // namespace Ui::Testing
