// The built module's editor on X11, in this process: it opens only on a host's run loop,
// gives everything back when removed, opens again, and two plug-in instances show their
// editors side by side, each drawing and clicked on its own.

#include "tools/host/plugin_instance.h"
#include "tests/support/x11/poll_loop.h"
#include "tests/support/x11/x_test_client.h"
#include "tests/support/x11/xvfb_suite.h"
#include "tools/test-host/host_run_loop.h"
#include "tools/test-host/x11_editor_window.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

// A host frame that has no run loop to offer.
class FrameWithoutRunLoop : public IPlugFrame
{
public:
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

class EditorOnX11 : public XvfbSuite
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        display = std::make_unique<XTestClient>(server->display());
        ASSERT_TRUE(display->ok());
    }

    // The colour at a pixel of a window, read back from the server.
    uint32_t pixel(xcb_window_t window, int x, int y) { return display->pixel(window, x, y); }

    std::unique_ptr<XTestClient> display;
    PollLoop loop;
    TestHost::HostRunLoop runLoop{loop};
};

TEST_F(EditorOnX11, OpensOnlyOnTheHostsRunLoop)
{
    Testing::PluginInstance instance(TONQUIL_PLUGIN_PATH);
    ASSERT_TRUE(instance.ok()) << instance.problem();
    IPlugView* view = instance.controller()->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    const xcb_window_t parent = display->createWindow(0, 0, 640, 478);
    void* parentId = reinterpret_cast<void*>(static_cast<uintptr_t>(parent));

    EXPECT_EQ(view->attached(parentId, kPlatformTypeX11EmbedWindowID), kResultFalse) << "no host frame";
    FrameWithoutRunLoop frame;
    view->setFrame(&frame);
    EXPECT_EQ(view->attached(parentId, kPlatformTypeX11EmbedWindowID), kResultFalse)
        << "a frame without run loop";
    EXPECT_TRUE(display->children(parent).empty());
    view->setFrame(nullptr);
    view->release();

    TestHost::X11EditorWindow window(*display, runLoop);
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(window.open(instance.controller(), 1)) << window.problem();
        EXPECT_EQ(runLoop.registered(), 2u) << "the connection and the timer";
        EXPECT_EQ(display->children(window.window()).size(), 1u) << "the editor's window";
        loop.runFor(std::chrono::milliseconds(60));
        display->sync();
        EXPECT_EQ(pixel(window.window(), 223, 150), 0x2a2a2au) << "the events page's table is drawn";
        window.close();
        display->sync();
        EXPECT_EQ(runLoop.registered(), 0u);
        EXPECT_TRUE(display->children(window.window()).empty());
    }
    display->destroyWindow(parent);
}

TEST_F(EditorOnX11, TwoInstancesShowTheirEditorsAtOnce)
{
    Testing::PluginInstance first(TONQUIL_PLUGIN_PATH), second(TONQUIL_PLUGIN_PATH);
    ASSERT_TRUE(first.ok() && second.ok());
    TestHost::X11EditorWindow one(*display, runLoop), two(*display, runLoop);
    ASSERT_TRUE(one.open(first.controller(), 1));
    ASSERT_TRUE(two.open(second.controller(), 1));
    // Side by side: the second window moves to the right of the first.
    const uint32_t at[] = {700, 0};
    xcb_configure_window(display->get(), two.window(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    loop.runFor(std::chrono::milliseconds(80));
    display->sync();
    EXPECT_EQ(runLoop.registered(), 4u);

    // Settings in the first, chord and scale in the second.
    display->click(236 + 129 * 2 + 64, 24);
    display->click(700 + 236 + 129 + 64, 24);
    loop.runFor(std::chrono::milliseconds(120));
    display->sync();
    EXPECT_EQ(pixel(one.window(), 226, 285), 0x242424u) << "the settings page's button";
    EXPECT_GT(pixel(two.window(), 24, 451) & 0xff, 200u) << "the chord and scale page's keyboard";
    EXPECT_EQ(first.controller()->getParamNormalized(1), 1.0);
    EXPECT_EQ(second.controller()->getParamNormalized(1), 0.5);
    one.close();
    loop.runFor(std::chrono::milliseconds(40));
    EXPECT_EQ(runLoop.registered(), 2u) << "the second editor keeps its own";
    two.close();
}

}  // namespace
}  // namespace Dravlin::Testing
