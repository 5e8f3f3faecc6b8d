#include "tools/test-host/x11_editor_window.h"

using namespace Steinberg;

namespace Dravlin::TestHost {

X11EditorWindow::X11EditorWindow(Testing::XTestClient& display, HostRunLoop& runLoop)
: display(display)
, runLoop(runLoop)
{
}

X11EditorWindow::~X11EditorWindow()
{
    close();
    if (topLevel != XCB_WINDOW_NONE)
        display.destroyWindow(topLevel);
}

bool X11EditorWindow::makeRoom(int width, int height)
{
    if (topLevel == XCB_WINDOW_NONE)
        topLevel = display.createWindow(0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    else
        display.resize(topLevel, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    return topLevel != XCB_WINDOW_NONE;
}

tresult PLUGIN_API X11EditorWindow::queryInterface(const TUID iid, void** object)
{
    // Hosts answer the run loop on the frame.
    if (object && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        return runLoop.queryInterface(iid, object);
    return EditorWindow::queryInterface(iid, object);
}

}  // namespace Dravlin::TestHost
