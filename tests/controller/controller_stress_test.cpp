// The audio thread sends held notes and take lists at full rate while the UI thread opens
// and closes the editor, switches pages, clicks rows and runs the queue; at the end another
// thread lets go of the controller. Run under ThreadSanitizer: no race, nothing used after
// it was released.

#include "tests/controller/editor_controller_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

using ControllerStress = EditorControllerTest;

TEST_F(ControllerStress, AudioThreadMessagesWhileTheUiThreadWorks)
{
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread audio([&] {
        std::vector<uint8_t> flags(128, 0);
        int64_t block = 0;
        while (!stop.load())
        {
            ++block;
            flags[block % 128] = static_cast<uint8_t>(block & 1);
            sendNotes(flags);
            const int64_t events = block;
            sendSummaries({{3000, events, 1.0}, {2000, 10, 0.5}, {1000, 5, 0.2}});
            if (block % 50 == 0)
                sendResponse(takeWith(3000, static_cast<size_t>(block % 40)));
            ++sent;
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int round = 0;
    while (std::chrono::steady_clock::now() < until)
    {
        ++round;
        openEditor();
        for (int step = 0; step < 20; ++step)
        {
            pump();
            showPage((round + step) % 3 / 2.0);
            if (!rows().empty())
            {
                SummaryRowView* row = rows()[static_cast<size_t>(step) % rows().size()];
                Ui::CPoint where(20, row->getViewSize().top + 5);
                row->onMouseDown(where, Ui::CButtonState(Ui::kLButton));
            }
            pump();
        }
        closeEditor();
        pump();
    }
    stop = true;
    audio.join();
    EXPECT_GT(sent.load(), 100);
    EXPECT_GT(round, 3);

    // The host lets go of everything, the controller on a thread of its own, while the UI
    // thread still runs what waits.
    view->release();
    view = nullptr;
    controller->disconnect(&processor);
    controller->terminate();
    sendSummaries({});
    std::thread releaser([this] { EXPECT_EQ(controller->release(), 0u); });
    for (int i = 0; i < 100; ++i)
        pump();
    releaser.join();
    pump();
    controller = new InspectableController();
    controller->initialize(&host);
}

}  // namespace
}  // namespace Dravlin::Testing
