#include "ui/views/ctextbutton.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"

namespace Ui {

CTextButton::CTextButton(const CRect& size, IControlListener* listener, int32_t tag, const std::string& title)
: CControl(size, listener, tag)
, title(title)
, font(kSystemFont)
{
}

void CTextButton::setTitle(const std::string& newTitle)
{
    if (newTitle == title)
        return;
    title = newTitle;
    invalid();
}

void CTextButton::setFont(CFontDesc* newFont)
{
    font = newFont;
    invalid();
}

void CTextButton::setHighlighted(bool state)
{
    if (state == highlighted)
        return;
    highlighted = state;
    invalid();
}

void CTextButton::draw(CDrawContext* context)
{
    CRect box = size;
    const CColor frame = highlighted ? frameColorHighlighted : frameColor;
    if (frame.alpha > 0)
        box.inset(frameWidth / 2, frameWidth / 2);
    if (CGraphicsPath* path = context->createRoundRectGraphicsPath(box, roundRadius))
    {
        context->setFillColor(highlighted ? backColorHighlighted : backColor);
        context->drawGraphicsPath(path, kPathFilled);
        if (frame.alpha > 0)
        {
            context->setFrameColor(frame);
            context->setLineWidth(frameWidth);
            context->drawGraphicsPath(path, kPathStroked);
        }
        path->forget();
    }
    if (title.empty())
        return;
    context->setFont(font);
    context->setFontColor(highlighted ? textColorHighlighted : textColor);
    context->drawString(title.c_str(), size, kCenterText, true);
}

CMouseEventResult CTextButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    beginEdit();
    setHighlighted(true);
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (isEditing())
        setHighlighted(hitTest(where));
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    const bool inside = hitTest(where);
    setHighlighted(false);
    if (inside)
    {
        setValue(getMax());
        valueChanged();
        setValue(getMin());
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    setHighlighted(false);
    endEdit();
    return kMouseEventHandled;
}

}  // namespace Ui
