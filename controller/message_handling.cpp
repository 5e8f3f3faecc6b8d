// What the processor tells the controller, and the take list that follows it.

#include "controller/controller_link.h"
#include "controller/controller_tasks.h"
#include "controller/wrenfold_controller.h"
#include "editor/single_event_table_delegate.h"
#include "editor/summary_row_view.h"
#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"

#include "ui/drawing/cfontdesc.h"
#include "ui/tasks/tasks.h"
#include "ui/views/ctextlabel.h"
#include "ui/views/cviewcontainer.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstring>
#include <memory>

using namespace Steinberg;

namespace Dravlin {

namespace {

// Take list geometry, in the container's coordinates.
constexpr Ui::CCoord kRowWidth = 200;
constexpr Ui::CCoord kRowHeight = 62;
constexpr Ui::CCoord kRowPitch = 66;

bool isMessage(const char* id, const char* expected)
{
    return id && std::strcmp(id, expected) == 0;
}

// The payload of a binary attribute, valid until notify returns; false when absent.
bool binaryAttribute(Vst::IMessage* message, const char* key, const void*& data, uint32& size)
{
    Vst::IAttributeList* attributes = message->getAttributes();
    data = nullptr;
    size = 0;
    return attributes && attributes->getBinary(key, data, size) == kResultOk;
}

}  // namespace

void NotesInfoTask::operator()() const
{
    NoteFlags flags;
    if (link->takeNotes(flags))
        link->withController([&](WrenfoldController& self) { self.refreshNotesPage(flags); });
}

void SummaryUpdateTask::operator()() const
{
    std::vector<TakeSummary> rows;
    if (!link->takeSummaries(rows))
        return;
    link->withController([&](WrenfoldController& self) {
        self.summaries = std::move(rows);
        self.rebuildSummaryRows();
    });
}

void RecResponseTask::operator()() const
{
    link->withController([&](WrenfoldController& self) {
        self.displayedTake = std::move(*take);
        self.rebuildSummaryRows();
        self.showTakeInTable();
    });
}

tresult PLUGIN_API WrenfoldController::notify(Vst::IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    const char* id = message->getMessageID();
    if (!id)
        return kResultFalse;

    if (isMessage(id, kMsgNotesInfo))
    {
        const void* data = nullptr;
        uint32 size = 0;
        if (binaryAttribute(message, kAttrNotesInfo, data, size) && size == kNoteCount && data)
        {
            if (link->offerNotes(static_cast<const uint8_t*>(data)))
                Ui::Tasks::schedule(Ui::Tasks::mainQueue(), NotesInfoTask{link});
        }
        return ComponentBase::notify(message);
    }
    if (isMessage(id, kMsgSummaryUpdate))
    {
        const void* data = nullptr;
        uint32 size = 0;
        if (!binaryAttribute(message, kAttrSummaryData, data, size))
            return kResultOk;
        if (link->offerSummaries(static_cast<const uint8_t*>(data), size))
            Ui::Tasks::schedule(Ui::Tasks::mainQueue(), SummaryUpdateTask{link});
        return kResultOk;
    }
    if (isMessage(id, kMsgRecResponse))
    {
        const void* data = nullptr;
        uint32 size = 0;
        if (!binaryAttribute(message, kAttrResponseData, data, size))
            return kResultOk;
        auto take = std::make_shared<Take>(deserializeTake(static_cast<const uint8_t*>(data), size));
        Ui::Tasks::schedule(Ui::Tasks::mainQueue(), RecResponseTask{link, std::move(take)});
        return kResultOk;
    }
    return ComponentBase::notify(message);
}

void WrenfoldController::rebuildSummaryRows()
{
    if (lblPressPlay && lblMidiEventsInfo)
    {
        lblPressPlay->setVisible(summaries.empty());
        lblMidiEventsInfo->setVisible(summaries.empty());
    }
    if (!summaryContainer)
        return;
    summaryContainer->removeAll(true);
    Ui::CFontDesc* font = tableSummaryFont ? tableSummaryFont.get() : Ui::kSystemFont;
    for (size_t i = 0; i < summaries.size(); ++i)
    {
        const bool selected = summaries[i].startTime == selectedSummary.startTime;
        const Ui::CCoord top = kRowPitch * static_cast<Ui::CCoord>(i);
        auto* row = new SummaryRowView(Ui::CRect(0, top, kRowWidth, top + kRowHeight), this,
                                       static_cast<int32_t>(i), summaries[i], font,
                                       selected ? iconSelected.get() : iconUnselected.get(), selected);
        if (!summaryContainer->addView(row))
            row->forget();
    }
    if (summaries.empty())
        return;

    const TakeSummary* chosen = nullptr;
    if (selectedSummary.startTime == 0)
    {
        chosen = &summaries.front();
    }
    else
    {
        for (const TakeSummary& row : summaries)
        {
            if (row.startTime == selectedSummary.startTime)
            {
                if (row.eventCount > static_cast<int64_t>(displayedTake.events.size()))
                    chosen = &row;
                break;
            }
        }
    }
    if (!chosen)
        return;
    selectedSummary = *chosen;
    requestTake(selectedSummary);
}

void WrenfoldController::showTakeInTable()
{
    if (tableDelegate)
        tableDelegate->setTake(displayedTake);
}

void WrenfoldController::selectSummary(const TakeSummary& summary)
{
    selectedSummary = summary;
    requestTake(summary);
}

}  // namespace Dravlin
