#pragma once

#include "ui/base/ccolor.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/ccontrol.h"

#include <string>
#include <vector>

namespace Ui {

// A row of segments of which one is selected. The value runs from the minimum for the first
// segment to the maximum for the last, in equal steps.
class CSegmentButton : public CControl
{
public:
    explicit CSegmentButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1);
    CSegmentButton(const CSegmentButton& other) = default;

    CView* newCopy() const override { return new CSegmentButton(*this); }

    void setSegmentNames(const std::vector<std::string>& names);
    const std::vector<std::string>& getSegmentNames() const { return names; }
    uint32_t getSelectedSegment() const { return selected; }
    // The segment under a point in the parent's coordinates, or -1.
    int32_t segmentAt(const CPoint& where) const;
    CRect segmentRect(uint32_t index) const;

    void setValue(float value) override;

    void setFont(CFontDesc* newFont) { font = newFont; }
    void setTextColor(const CColor& color) { textColor = color; }
    void setTextColorSelected(const CColor& color) { textColorSelected = color; }
    void setBackColor(const CColor& color) { backColor = color; }
    void setSelectionColor(const CColor& color) { selectionColor = color; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    void setRoundRadius(CCoord radius) { roundRadius = radius; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

protected:
    ~CSegmentButton() override = default;

private:
    std::vector<std::string> names;
    uint32_t selected = 0;
    SharedPointer<CFontDesc> font;
    CColor textColor = kWhiteCColor;
    CColor textColorSelected = kWhiteCColor;
    CColor backColor = kTransparentCColor;
    CColor selectionColor = CColor(80, 80, 80);
    CColor frameColor = kTransparentCColor;
    CCoord roundRadius = 4;
};

}  // namespace Ui
