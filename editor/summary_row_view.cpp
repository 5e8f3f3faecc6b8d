#include "editor/summary_row_view.h"

#include "editor/take_file_requester.h"
#include "platform/guid_string.h"
#include "platform/temp_directory.h"
#include "recording/take_time.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"
#include "ui/views/dragging.h"
#include "ui/views/icontrollistener.h"

#include <cstdio>

namespace Dravlin {

namespace {

constexpr Ui::CColor kFrameSelected(0, 100, 150, 255);
constexpr Ui::CColor kFrameOther(76, 76, 76, 255);
constexpr Ui::CColor kBoxFill(36, 36, 36, 255);
constexpr Ui::CColor kCountSelected(0, 206, 255, 255);
constexpr Ui::CColor kCountOther(102, 102, 102, 255);
constexpr Ui::CColor kTimeText(191, 191, 191, 255);
// Left of this, measured from the row's left edge, a click selects; right of it a press drags.
constexpr Ui::CCoord kIconAreaLeft = 148;

std::string newTempFilePath()
{
    return Platform::tempDirectoryPath() + "vstMIDI" + Platform::makeGuidString() + ".mid";
}

}  // namespace

SummaryRowView::SummaryRowView(const Ui::CRect& size, Ui::IControlListener* listener, int32_t tag,
                               const TakeSummary& summary, Ui::CFontDesc* font, Ui::CBitmap* icon,
                               bool selected)
: CControl(size, listener, tag)
, summary(summary)
, tempFilePath(newTempFilePath())
, font(font)
, icon(icon)
, selected(selected)
{
}

SummaryRowView::SummaryRowView(const SummaryRowView& other)
: CControl(other)
, summary(other.summary)
, tempFilePath(other.tempFilePath)
, font(other.font)
, icon(other.icon)
, selected(other.selected)
{
}

SummaryRowView::~SummaryRowView() = default;

void SummaryRowView::draw(Ui::CDrawContext* context)
{
    const Ui::CRect& r = getViewSize();
    context->setLineWidth(2);
    context->setFrameColor(selected ? kFrameSelected : kFrameOther);
    context->setFillColor(kBoxFill);
    if (Ui::CGraphicsPath* path = context->createRoundRectGraphicsPath(
            Ui::CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), 4))
    {
        context->drawGraphicsPath(path, Ui::kPathFilled);
        context->drawGraphicsPath(path, Ui::kPathStroked);
        path->forget();
    }

    char text[256];
    std::snprintf(text, sizeof text, "%zu EVENTS", static_cast<size_t>(summary.eventCount));
    context->setFont(font, 0, -1);
    context->setFontColor(selected ? kCountSelected : kCountOther);
    context->drawString(text, Ui::CRect(r.left + 11, r.top + 11, r.right - 8, r.top + 27), Ui::kLeftText,
                        true);

    std::snprintf(text, sizeof text, "%s", formatTakeTime(summary.startTime).c_str());
    context->setFontColor(kTimeText);
    context->drawString(text, Ui::CRect(r.left + 11, r.top + 30, r.right - 8, r.top + 46), Ui::kLeftText,
                        true);

    if (icon)
    {
        const Ui::CRect area(r.left + kIconAreaLeft, r.top + 8, r.right - 8, r.bottom - 8);
        const Ui::CCoord w = icon->getWidth();
        const Ui::CCoord h = icon->getHeight();
        const Ui::CCoord left = area.left + (area.getWidth() - w) / 2;
        const Ui::CCoord top = area.top + (area.getHeight() - h) / 2;
        icon->draw(context, Ui::CRect(left, top, left + w, top + h), Ui::CPoint(0, 0), 1.0f);
    }
}

Ui::CMouseEventResult SummaryRowView::onMouseDown(Ui::CPoint& where, const Ui::CButtonState& buttons)
{
    if (buttons.getButtonState() != Ui::kLButton)
        return Ui::kMouseEventNotImplemented;
    if (where.x - getViewSize().left <= kIconAreaLeft)
    {
        if (Ui::IControlListener* listener = getListener())
            listener->valueChanged(this);
    }
    else
    {
        startMidiFileDrag();
    }
    return Ui::kMouseEventHandled;
}

void SummaryRowView::startMidiFileDrag()
{
    auto* requester = dynamic_cast<TakeFileRequester*>(getListener());
    if (tempFilePath.empty() || !requester)
        return;
    // The file is written before the drag starts: the processor writes it while it handles
    // the request, inside this call.
    requester->requestSaveTake(summary, tempFilePath);

    auto data = Ui::owned(new Ui::CDropSource(
        tempFilePath.c_str(), static_cast<uint32_t>(tempFilePath.size() + 1), Ui::IDataPackage::kFilePath));
    Ui::CPoint offset;
    if (icon)
        offset = Ui::CPoint(-icon->getWidth() / 2, -icon->getHeight() / 2);
    Ui::DragDescription description(data, offset, icon);
    // The drag may outlive this row (a rebuild replaces it); nothing of it is used after.
    doDrag(description);
}

}  // namespace Dravlin
