// The host unloads the module while an update check still waits for a stalled server: the
// module's exit neither waits for the transfer nor leaves anything to crash.

#include "tests/controller/editor_controller_fixture.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/wait_until.h"

#include <chrono>

extern "C" bool ModuleEntry(void*);
extern "C" bool ModuleExit();

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

using ModuleExitWhileChecking = EditorControllerTest;

TEST_F(ModuleExitWhileChecking, ExitReturnsAtOnceAndTheCheckEndsAlone)
{
    ASSERT_TRUE(ModuleEntry(nullptr));
    Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
    openEditor();
    showPage(1.0);
    auto stalling = std::make_unique<HttpTestServer>();
    stalling->setReply("/stall", stallingReply("1.0.2.0", 3));
    controller->updateUrl = stalling->url("/stall");
    controller->btnCheckForUpdates->setValue(1.0f);
    controller->btnCheckForUpdates->valueChanged();
    ASSERT_TRUE(waitUntil([&] { return stalling->stalledBytesSent() > 0; }))
        << "the check never reached the server";
    closeEditor();

    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(ModuleExit());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500))
        << "the host is not held up for the rest of the transfer";

    // The transfer ends; the worker left running posts its result, which the UI thread drops
    // once the controller is gone.
    stalling.reset();
    ASSERT_TRUE(waitUntil([] { return Ui::Tasks::pendingMainTasks() > 0; }))
        << "the ended check posted no result";
    view->release();
    view = nullptr;
    controller->disconnect(&processor);
    controller->terminate();
    EXPECT_EQ(controller->release(), 0u);
    controller = new InspectableController();
    controller->initialize(&host);
    EXPECT_EQ(pump(), 1u);
}

}  // namespace
}  // namespace Dravlin::Testing
