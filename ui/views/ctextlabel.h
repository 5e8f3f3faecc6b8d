#pragma once

#include "ui/base/ccolor.h"
#include "ui/base/ctextalignment.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/ccontrol.h"

#include <string>

namespace Ui {

// One line of text on an optional background.
class CTextLabel : public CControl
{
public:
    explicit CTextLabel(const CRect& size, const std::string& text = "", CBitmap* background = nullptr);
    CTextLabel(const CTextLabel& other) = default;

    CView* newCopy() const override { return new CTextLabel(*this); }

    virtual void setText(const std::string& text);
    const std::string& getText() const { return text; }

    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font.get(); }
    void setFontColor(const CColor& color);
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color);
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color);
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return align; }
    // A transparent label draws no background.
    void setTransparency(bool transparent);
    void setTextInset(const CPoint& inset);

    void draw(CDrawContext* context) override;

protected:
    ~CTextLabel() override = default;

private:
    std::string text;
    SharedPointer<CFontDesc> font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kTransparentCColor;
    CColor frameColor = kTransparentCColor;
    CHoriTxtAlign align = kCenterText;
    bool transparent = false;
    CPoint textInset;
};

}  // namespace Ui
