#pragma once

// The test host's editor window: a top-level X window on the host's own connection, the
// IPlugFrame that the editor asks for sizes and for the run loop, and the editor's IPlugView
// attached into it with "X11EmbedWindowID".

#include "tests/support/x11/x_test_client.h"
#include "tools/test-host/host_run_loop.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

namespace Dravlin::TestHost {

class EditorWindow : public Steinberg::IPlugFrame
{
public:
    EditorWindow(Testing::XTestClient& display, HostRunLoop& runLoop);
    virtual ~EditorWindow();

    // Creates the controller's editor, sizes the window for it and attaches it; false with
    // problem() set when any step fails.
    bool open(Steinberg::Vst::IEditController* controller, double contentScale);
    void close();
    bool isOpen() const { return view != nullptr; }

    // What the host does when the user drags the window's edge: the editor corrects the
    // size, then gets it.
    bool resize(int width, int height);
    bool setContentScale(double scale);

    xcb_window_t window() const { return topLevel; }
    Steinberg::IPlugView* plugView() const { return view; }
    // The editor's size as the host knows it.
    int width() const { return size.getWidth(); }
    int height() const { return size.getHeight(); }
    const std::string& problem() const { return failure; }

    // IPlugFrame
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    void applySize(const Steinberg::ViewRect& rect);

    Testing::XTestClient& display;
    HostRunLoop& runLoop;
    xcb_window_t topLevel = XCB_WINDOW_NONE;
    Steinberg::IPlugView* view = nullptr;
    Steinberg::ViewRect size;
    std::string failure;
};

}  // namespace Dravlin::TestHost
