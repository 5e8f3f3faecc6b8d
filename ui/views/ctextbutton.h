#pragma once

#include "ui/base/ccolor.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/ccontrol.h"

#include <string>

namespace Ui {

// A push button with a title. A click that is released over the button reports the
// maximum (1.0), then the minimum.
class CTextButton : public CControl
{
public:
    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                const std::string& title = "");
    CTextButton(const CTextButton& other) = default;

    CView* newCopy() const override { return new CTextButton(*this); }

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title; }
    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font.get(); }
    void setTextColor(const CColor& color) { textColor = color; }
    void setTextColorHighlighted(const CColor& color) { textColorHighlighted = color; }
    void setBackColor(const CColor& color) { backColor = color; }
    void setBackColorHighlighted(const CColor& color) { backColorHighlighted = color; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    void setFrameColorHighlighted(const CColor& color) { frameColorHighlighted = color; }
    void setFrameWidth(CCoord width) { frameWidth = width; }
    void setRoundRadius(CCoord radius) { roundRadius = radius; }
    bool isHighlighted() const { return highlighted; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

protected:
    ~CTextButton() override = default;

private:
    void setHighlighted(bool state);

    std::string title;
    SharedPointer<CFontDesc> font;
    CColor textColor = kWhiteCColor;
    CColor textColorHighlighted = kWhiteCColor;
    CColor backColor = CColor(60, 60, 60);
    CColor backColorHighlighted = CColor(90, 90, 90);
    CColor frameColor = kTransparentCColor;
    CColor frameColorHighlighted = kTransparentCColor;
    CCoord frameWidth = 1;
    CCoord roundRadius = 4;
    bool highlighted = false;
};

}  // namespace Ui
