#include "ui/views/ctextlabel.h"

#include "ui/drawing/cdrawcontext.h"

namespace Ui {

CTextLabel::CTextLabel(const CRect& size, const std::string& text, CBitmap* background)
: CControl(size, nullptr, -1, background)
, text(text)
, font(kSystemFont)
{
    setMouseEnabled(false);
}

void CTextLabel::setText(const std::string& newText)
{
    if (newText == text)
        return;
    text = newText;
    invalid();
}

void CTextLabel::setFont(CFontDesc* newFont)
{
    font = newFont;
    invalid();
}

void CTextLabel::setFontColor(const CColor& color)
{
    fontColor = color;
    invalid();
}

void CTextLabel::setBackColor(const CColor& color)
{
    backColor = color;
    invalid();
}

void CTextLabel::setFrameColor(const CColor& color)
{
    frameColor = color;
    invalid();
}

void CTextLabel::setHoriAlign(CHoriTxtAlign newAlign)
{
    align = newAlign;
    invalid();
}

void CTextLabel::setTransparency(bool state)
{
    transparent = state;
    invalid();
}

void CTextLabel::setTextInset(const CPoint& inset)
{
    textInset = inset;
    invalid();
}

void CTextLabel::draw(CDrawContext* context)
{
    if (!transparent && backColor.alpha > 0)
    {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
    }
    CView::draw(context);
    if (frameColor.alpha > 0)
    {
        context->setLineWidth(1);
        context->setFrameColor(frameColor);
        context->drawRect(size, kDrawStroked);
    }
    if (text.empty())
        return;
    CRect textRect = size;
    textRect.inset(textInset.x, textInset.y);
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text.c_str(), textRect, align, true);
}

}  // namespace Ui
