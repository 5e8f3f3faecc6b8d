#pragma once

// The test host's editor window on X11: a top-level X window on the host's own connection,
// the editor attached into it with "X11EmbedWindowID", and the host's run loop offered on the
// frame.

#include "tests/support/x11/x_test_client.h"
#include "tools/test-host/editor_window.h"
#include "tools/test-host/host_run_loop.h"

namespace Dravlin::TestHost {

class X11EditorWindow : public EditorWindow
{
public:
    X11EditorWindow(Testing::XTestClient& display, HostRunLoop& runLoop);
    ~X11EditorWindow() override;

    xcb_window_t window() const { return topLevel; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;

protected:
    Steinberg::FIDString platformType() const override { return Steinberg::kPlatformTypeX11EmbedWindowID; }
    bool makeRoom(int width, int height) override;
    void* parentHandle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(topLevel)); }

private:
    Testing::XTestClient& display;
    HostRunLoop& runLoop;
    xcb_window_t topLevel = XCB_WINDOW_NONE;
};

}  // namespace Dravlin::TestHost
