#pragma once

// The controller with its editor open offscreen in process, joined to a recording peer in
// the processor's place. The test plays the processor by sending its messages, and plays the
// UI thread by pumping the main queue.

#include "controller/wrenfold_controller.h"
#include "editor/single_event_table_delegate.h"
#include "editor/summary_row_view.h"
#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_peer.h"
#include "tests/support/test_host_application.h"

#include "ui/offscreen/offscreenwindow.h"
#include "ui/tasks/tasks.h"
#include "ui/uidesc/resourcefolder.h"
#include "ui/views/cviewcontainer.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <vector>

namespace Dravlin::Testing {

// The controller with its inside in reach of the test.
class InspectableController : public WrenfoldController
{
public:
    using WrenfoldController::blackKeyViews;
    using WrenfoldController::btnBottomLeft;
    using WrenfoldController::btnCheckForUpdates;
    using WrenfoldController::btnRight;
    using WrenfoldController::chordDetailsFont;
    using WrenfoldController::chordHeaderFont;
    using WrenfoldController::chordNameFont;
    using WrenfoldController::chordsScalesContainer;
    using WrenfoldController::displayedTake;
    using WrenfoldController::iconSelected;
    using WrenfoldController::iconUnselected;
    using WrenfoldController::keyboardBgView;
    using WrenfoldController::keyboardBitmaps;
    using WrenfoldController::lblMidiEventsInfo;
    using WrenfoldController::lblNewVersion;
    using WrenfoldController::lblPressPlay;
    using WrenfoldController::lblVersion;
    using WrenfoldController::selectedSummary;
    using WrenfoldController::settingsMainTitle;
    using WrenfoldController::settingsSubParagraph;
    using WrenfoldController::summaries;
    using WrenfoldController::summaryContainer;
    using WrenfoldController::tableDelegate;
    using WrenfoldController::tableSummaryFont;
    using WrenfoldController::whiteKeyViews;

    std::string updateUrl = "http://127.0.0.1:9/none";

protected:
    std::string updateTextUrl() const override { return updateUrl; }
};

class EditorControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        Ui::Tasks::runMainQueue();
        controller = new InspectableController();
        ASSERT_EQ(controller->initialize(&host), Steinberg::kResultOk);
        ASSERT_EQ(controller->connect(&processor), Steinberg::kResultOk);
        window.structSize = sizeof(window);
    }
    void TearDown() override
    {
        closeEditor();
        if (view)
            view->release();
        controller->disconnect(&processor);
        controller->terminate();
        EXPECT_EQ(controller->release(), 0u);
        Ui::Tasks::runMainQueue();
        // Worker threads end here, while the libraries they used still stand; left to the
        // program's exit they would outlive OpenSSL's clean-up and leak its per-thread state.
        Ui::Tasks::stopBackgroundQueue();
        Ui::setResourceFolder({});
    }

    void openEditor()
    {
        if (!view)
            view = controller->createView("editor");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE), Steinberg::kResultOk);
        editorOpen = true;
    }
    void closeEditor()
    {
        if (editorOpen)
            view->removed();
        editorOpen = false;
    }
    void showPage(double value) { controller->setParamNormalized(kParamMainMode, value); }
    size_t pump() { return Ui::Tasks::runMainQueue(); }

    // What the processor sends.
    Steinberg::tresult sendSummaries(const std::vector<TakeSummary>& rows)
    {
        return MessageBuilder(host, kMsgSummaryUpdate)
            .setBinary(kAttrSummaryData, serializeSummaries(rows))
            .sendTo(*controller);
    }
    Steinberg::tresult sendResponse(const Take& take)
    {
        return MessageBuilder(host, kMsgRecResponse)
            .setBinary(kAttrResponseData, serializeTake(take))
            .sendTo(*controller);
    }
    Steinberg::tresult sendNotes(const std::vector<uint8_t>& flags)
    {
        return MessageBuilder(host, kMsgNotesInfo).setBinary(kAttrNotesInfo, flags).sendTo(*controller);
    }

    static Take takeWith(int64_t startTime, size_t events)
    {
        Take take;
        take.startTime = startTime;
        take.sampleRate = 48000;
        for (size_t i = 0; i < events; ++i)
        {
            RecordedEvent event;
            event.bytes = {0x90, static_cast<uint8_t>(60 + i % 12), 100};
            event.samplePos = static_cast<int64_t>(i) * 100;
            event.tempo = 120;
            event.ppq = static_cast<double>(i) / 4;
            take.events.push_back(event);
        }
        return take;
    }

    // The rows the take list shows now.
    std::vector<SummaryRowView*> rows() const
    {
        std::vector<SummaryRowView*> out;
        if (!controller->summaryContainer)
            return out;
        for (uint32_t i = 0; i < controller->summaryContainer->getNbViews(); ++i)
            out.push_back(dynamic_cast<SummaryRowView*>(controller->summaryContainer->getView(i)));
        return out;
    }
    std::vector<int64_t> requestedStartTimes() const
    {
        std::vector<int64_t> out;
        for (const RecordedMessage& message : processor.messages())
        {
            if (message.id == kMsgRecRequest)
                out.push_back(message.ints.at(kAttrStartTime));
        }
        return out;
    }

    TestHostApplication host;
    RecordingPeer processor;
    InspectableController* controller = nullptr;
    Steinberg::IPlugView* view = nullptr;
    UiOffscreenWindow window{};
    bool editorOpen = false;
};

}  // namespace Dravlin::Testing
