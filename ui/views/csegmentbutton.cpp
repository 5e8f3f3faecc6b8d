#include "ui/views/csegmentbutton.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"

#include <algorithm>
#include <cmath>

namespace Ui {

CSegmentButton::CSegmentButton(const CRect& size, IControlListener* listener, int32_t tag)
: CControl(size, listener, tag)
, font(kSystemFont)
{
}

void CSegmentButton::setSegmentNames(const std::vector<std::string>& newNames)
{
    names = newNames;
    setValue(getValue());
    invalid();
}

void CSegmentButton::setValue(float value)
{
    CControl::setValue(value);
    uint32_t index = 0;
    if (names.size() > 1)
    {
        const float steps = static_cast<float>(names.size() - 1);
        index = static_cast<uint32_t>(std::lround(getValueNormalized() * steps));
    }
    if (index != selected)
    {
        selected = index;
        invalid();
    }
}

CRect CSegmentButton::segmentRect(uint32_t index) const
{
    const CCoord width = names.empty() ? 0 : size.getWidth() / static_cast<CCoord>(names.size());
    return CRect(size.left + width * index, size.top, size.left + width * (index + 1), size.bottom);
}

int32_t CSegmentButton::segmentAt(const CPoint& where) const
{
    for (uint32_t i = 0; i < names.size(); ++i)
    {
        if (segmentRect(i).pointInside(where))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CSegmentButton::draw(CDrawContext* context)
{
    if (backColor.alpha > 0)
    {
        if (CGraphicsPath* path = context->createRoundRectGraphicsPath(size, roundRadius))
        {
            context->setFillColor(backColor);
            context->drawGraphicsPath(path, kPathFilled);
            path->forget();
        }
    }
    context->setFont(font);
    for (uint32_t i = 0; i < names.size(); ++i)
    {
        const CRect segment = segmentRect(i);
        if (i == selected)
        {
            // Inset, so that the selection sits inside the frame rather than on it.
            const CRect box = CRect(segment).inset(2, 2);
            if (CGraphicsPath* path =
                    context->createRoundRectGraphicsPath(box, std::max<CCoord>(0, roundRadius - 2)))
            {
                context->setFillColor(selectionColor);
                context->drawGraphicsPath(path, kPathFilled);
                path->forget();
            }
        }
        context->setFontColor(i == selected ? textColorSelected : textColor);
        context->drawString(names[i].c_str(), segment, kCenterText, true);
    }
    if (frameColor.alpha > 0)
    {
        if (CGraphicsPath* path =
                context->createRoundRectGraphicsPath(CRect(size).inset(0.5, 0.5), roundRadius))
        {
            context->setFrameColor(frameColor);
            context->setLineWidth(1);
            context->drawGraphicsPath(path, kPathStroked);
            path->forget();
        }
    }
}

CMouseEventResult CSegmentButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    const int32_t index = segmentAt(where);
    if (index < 0)
        return kMouseEventNotHandled;
    if (static_cast<uint32_t>(index) != selected)
    {
        beginEdit();
        const float steps = names.size() > 1 ? static_cast<float>(names.size() - 1) : 1.0f;
        setValueNormalized(static_cast<float>(index) / steps);
        valueChanged();
        endEdit();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace Ui
