#pragma once

#include "recording/take.h"

#include "ui/base/sharedpointer.h"
#include "ui/drawing/cbitmap.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/ccontrol.h"

#include <string>

namespace Dravlin {

// One take in the take list: its event count and the time it began in a dark rounded box,
// with a MIDI-file icon at the right. A left click on the text part selects the take; a
// left press on the icon part drags the take out as a Standard MIDI File. UI thread only.
class SummaryRowView : public Ui::CControl
{
public:
    SummaryRowView(const Ui::CRect& size, Ui::IControlListener* listener, int32_t tag,
                   const TakeSummary& summary, Ui::CFontDesc* font, Ui::CBitmap* icon, bool selected);
    // The same take, the same file name (no new GUID), a reference of its own on font and icon.
    SummaryRowView(const SummaryRowView& other);

    Ui::CView* newCopy() const override { return new SummaryRowView(*this); }
    void draw(Ui::CDrawContext* context) override;
    Ui::CMouseEventResult onMouseDown(Ui::CPoint& where, const Ui::CButtonState& buttons) override;

    // Has the take written to this row's file, then starts dragging the file.
    void startMidiFileDrag();

    const TakeSummary summary;
    const std::string tempFilePath;  // UTF-8; made at construction, never changed

    Ui::CFontDesc* getFont() const { return font.get(); }
    Ui::CBitmap* getIcon() const { return icon.get(); }
    bool isSelected() const { return selected; }

protected:
    ~SummaryRowView() override;

private:
    Ui::SharedPointer<Ui::CFontDesc> font;
    Ui::SharedPointer<Ui::CBitmap> icon;
    const bool selected;
};

}  // namespace Dravlin
