// The processor's messages reaching the controller: what notify answers, the take list on
// the UI thread, the selection and the requests it sends.

#include "tests/controller/editor_controller_fixture.h"

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

const std::vector<TakeSummary> kThreeTakes = {{3000, 20, 1.5}, {2000, 10, 1.0}, {1000, 5, 0.5}};

using MessageHandling = EditorControllerTest;

TEST_F(MessageHandling, NotifyAnswers)
{
    EXPECT_EQ(controller->notify(nullptr), kInvalidArgument);
    EXPECT_EQ(MessageBuilder(host, "").sendTo(*controller), kResultFalse) << "a message without an id";
    EXPECT_EQ(MessageBuilder(host, kMsgSummaryUpdate).sendTo(*controller), kResultOk)
        << "without its attribute";
    EXPECT_EQ(MessageBuilder(host, kMsgRecResponse).sendTo(*controller), kResultOk)
        << "without its attribute";
    EXPECT_EQ(pump(), 0u) << "nothing to do for either";
    // notes-info and everything else get the base's answer, which knows only "TextMessage".
    EXPECT_EQ(sendNotes(std::vector<uint8_t>(128, 0)), kResultFalse);
    EXPECT_EQ(MessageBuilder(host, "something-else").sendTo(*controller), kResultFalse);
    EXPECT_EQ(MessageBuilder(host, "TextMessage").setString("Text", u"hello").sendTo(*controller), kResultOk);
}

TEST_F(MessageHandling, HeldNotesOfExactly128BytesReachThePage)
{
    for (size_t size : {0u, 127u, 129u, 256u})
    {
        sendNotes(std::vector<uint8_t>(size, 1));
        EXPECT_EQ(Ui::Tasks::pendingMainTasks(), 0u) << size << " bytes are ignored";
    }
    sendNotes(std::vector<uint8_t>(128, 0));
    EXPECT_EQ(Ui::Tasks::pendingMainTasks(), 1u);
    EXPECT_EQ(pump(), 1u);
}

TEST_F(MessageHandling, FirstRowsSelectTheNewestTakeAndAskForItOnce)
{
    openEditor();
    ASSERT_NE(controller->summaryContainer, nullptr);
    EXPECT_TRUE(controller->lblPressPlay->isVisible());
    sendSummaries(kThreeTakes);
    EXPECT_TRUE(rows().empty()) << "nothing happens before the UI thread runs";
    pump();

    ASSERT_EQ(rows().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(rows()[i], nullptr);
        EXPECT_EQ(rows()[i]->summary.startTime, kThreeTakes[i].startTime);
        EXPECT_EQ(rows()[i]->getTag(), static_cast<int32_t>(i));
        EXPECT_EQ(rows()[i]->getViewSize(), Ui::CRect(0, 66.0 * i, 200, 66.0 * i + 62));
        EXPECT_FALSE(rows()[i]->isSelected()) << "drawn unselected until the answer comes";
        EXPECT_EQ(rows()[i]->getIcon(), controller->iconUnselected.get());
    }
    EXPECT_FALSE(controller->lblPressPlay->isVisible());
    EXPECT_FALSE(controller->lblMidiEventsInfo->isVisible());
    EXPECT_EQ(controller->selectedSummary.startTime, 3000);
    EXPECT_EQ(requestedStartTimes(), (std::vector<int64_t>{3000}));

    sendResponse(takeWith(3000, 20));
    pump();
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_TRUE(rows()[0]->isSelected());
    EXPECT_EQ(rows()[0]->getIcon(), controller->iconSelected.get());
    EXPECT_FALSE(rows()[1]->isSelected());
    ASSERT_NE(controller->tableDelegate, nullptr);
    EXPECT_EQ(controller->tableDelegate->getTake().events.size(), 20u);
    EXPECT_EQ(requestedStartTimes().size(), 1u) << "the answer holds every event its row counted";
}

TEST_F(MessageHandling, AGrownTakeIsAskedForAgainUntilItsAnswerComes)
{
    openEditor();
    sendSummaries(kThreeTakes);
    pump();
    sendResponse(takeWith(3000, 20));
    pump();
    ASSERT_EQ(requestedStartTimes().size(), 1u);

    std::vector<TakeSummary> grown = kThreeTakes;
    grown[0].eventCount = 30;
    sendSummaries(grown);
    pump();
    sendSummaries(grown);
    pump();
    EXPECT_EQ(requestedStartTimes(), (std::vector<int64_t>{3000, 3000, 3000})) << "once per rebuild";
    sendResponse(takeWith(3000, 30));
    pump();
    sendSummaries(grown);
    pump();
    EXPECT_EQ(requestedStartTimes().size(), 3u) << "the answer's rebuild asks no more, nor the next";
}

TEST_F(MessageHandling, ATakeThatLeftTheListStaysSelectedButShowsNowhere)
{
    openEditor();
    sendSummaries(kThreeTakes);
    pump();
    sendResponse(takeWith(3000, 20));
    pump();
    const size_t requests = requestedStartTimes().size();

    sendSummaries({{5000, 7, 0.1}, {2000, 10, 1.0}});
    pump();
    EXPECT_EQ(controller->selectedSummary.startTime, 3000);
    for (SummaryRowView* row : rows())
        EXPECT_FALSE(row->isSelected());
    EXPECT_EQ(controller->tableDelegate->getTake().startTime, 3000) << "the table keeps the take";
    EXPECT_EQ(requestedStartTimes().size(), requests);
}

TEST_F(MessageHandling, EmptyAndOddSizedTakeLists)
{
    openEditor();
    sendSummaries(kThreeTakes);
    pump();
    sendResponse(takeWith(3000, 20));
    pump();
    const size_t requests = requestedStartTimes().size();

    MessageBuilder(host, kMsgSummaryUpdate).setBinary(kAttrSummaryData, nullptr, 0).sendTo(*controller);
    pump();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(controller->lblPressPlay->isVisible());
    EXPECT_TRUE(controller->lblMidiEventsInfo->isVisible());
    EXPECT_EQ(controller->selectedSummary.startTime, 3000) << "the selection stays";
    EXPECT_EQ(controller->displayedTake.events.size(), 20u) << "and the take on display";
    EXPECT_EQ(requestedStartTimes().size(), requests);

    std::vector<uint8_t> payload = serializeSummaries(kThreeTakes);
    payload.resize(50);
    MessageBuilder(host, kMsgSummaryUpdate).setBinary(kAttrSummaryData, payload).sendTo(*controller);
    pump();
    EXPECT_EQ(rows().size(), 2u) << "50 bytes hold two whole rows";
}

TEST_F(MessageHandling, AClickedRowIsSelectedWhenItsAnswerArrives)
{
    openEditor();
    sendSummaries(kThreeTakes);
    pump();
    sendResponse(takeWith(3000, 20));
    pump();

    SummaryRowView* second = rows()[1];
    Ui::CPoint where(20, second->getViewSize().top + 10);
    EXPECT_EQ(second->onMouseDown(where, Ui::CButtonState(Ui::kLButton)), Ui::kMouseEventHandled);
    EXPECT_EQ(controller->selectedSummary.startTime, 2000);
    EXPECT_EQ(requestedStartTimes().back(), 2000);
    EXPECT_TRUE(rows()[0]->isSelected()) << "the list keeps its look until the answer";
    sendResponse(takeWith(2000, 10));
    pump();
    EXPECT_FALSE(rows()[0]->isSelected());
    EXPECT_TRUE(rows()[1]->isSelected());
    EXPECT_EQ(controller->tableDelegate->getTake().startTime, 2000);
}

TEST_F(MessageHandling, WhileTheEditorIsClosedUpdatesWaitAndCatchUpOnOpening)
{
    sendSummaries(kThreeTakes);
    pump();
    EXPECT_EQ(controller->summaries.size(), 3u) << "stored";
    EXPECT_TRUE(requestedStartTimes().empty()) << "but no rows and no request";
    EXPECT_EQ(controller->selectedSummary.startTime, 0);

    openEditor();
    EXPECT_EQ(rows().size(), 3u) << "the list is built as the editor opens";
    EXPECT_EQ(requestedStartTimes(), (std::vector<int64_t>{3000}));
}

TEST_F(MessageHandling, WhatWaitsForTheUiThreadStaysBounded)
{
    // The audio thread keeps sending while nobody runs the queue: only the newest of each
    // kind waits, and nothing of it is lost.
    std::vector<uint8_t> flags(128, 0);
    for (int i = 0; i < 10000; ++i)
    {
        flags[i % 128] = 1;
        sendNotes(flags);
        sendSummaries({{1000 + i, i, 0.0}});
    }
    EXPECT_EQ(Ui::Tasks::pendingMainTasks(), 2u);
    pump();
    ASSERT_EQ(controller->summaries.size(), 1u);
    EXPECT_EQ(controller->summaries[0].startTime, 1000 + 9999) << "the newest list";
    EXPECT_EQ(Ui::Tasks::pendingMainTasks(), 0u);
    sendSummaries(kThreeTakes);
    EXPECT_EQ(Ui::Tasks::pendingMainTasks(), 1u) << "a new message posts again";
}

TEST_F(MessageHandling, TasksOfAGoneOrTerminatedControllerDoNothing)
{
    sendSummaries(kThreeTakes);
    sendResponse(takeWith(3000, 5));
    controller->terminate();
    pump();
    EXPECT_TRUE(controller->summaries.empty());
    EXPECT_TRUE(controller->displayedTake.events.empty());
    ASSERT_EQ(controller->initialize(&host), kResultOk);

    // A controller released with tasks waiting: they run later and find it gone.
    auto* other = new InspectableController();
    other->initialize(&host);
    MessageBuilder(host, kMsgSummaryUpdate)
        .setBinary(kAttrSummaryData, serializeSummaries(kThreeTakes))
        .sendTo(*other);
    sendResponse(takeWith(3000, 5));
    other->terminate();
    EXPECT_EQ(other->release(), 0u);
    EXPECT_EQ(pump(), 2u);
}

}  // namespace
}  // namespace Dravlin::Testing
