#pragma once

// The controller, made in this process and joined to a peer that swallows its messages,
// with its editor open offscreen: for programs that drive the controller's message handler
// and its pages in a loop (benchmarks, fuzzers).

#include "controller/wrenfold_controller.h"
#include "tools/host/null_peer.h"
#include "tools/host/test_host_application.h"
#include "tools/host/test_message.h"

#include "ui/offscreen/offscreenwindow.h"
#include "ui/tasks/tasks.h"
#include "ui/uidesc/resourcefolder.h"

#include "pluginterfaces/gui/iplugview.h"

#include <string>
#include <vector>

namespace Dravlin::Testing {

struct ControllerWithEditor
{
    explicit ControllerWithEditor(const std::string& resourceFolder)
    {
        // The queue is made first, so that it is still there when this goes at exit.
        Ui::Tasks::mainQueue();
        Ui::setResourceFolder(resourceFolder);
        controller = new WrenfoldController();
        controller->initialize(&host);
        controller->connect(&peer);
        window.structSize = sizeof(window);
        view = controller->createView("editor");
        view->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE);
    }
    ~ControllerWithEditor()
    {
        view->removed();
        view->release();
        controller->terminate();
        controller->release();
        Ui::Tasks::runMainQueue();
    }
    ControllerWithEditor(const ControllerWithEditor&) = delete;
    ControllerWithEditor& operator=(const ControllerWithEditor&) = delete;

    Steinberg::IPtr<Steinberg::Vst::IMessage> message(const char* id, const char* key, const uint8_t* data,
                                                      size_t size) const
    {
        Steinberg::IPtr<Steinberg::Vst::IMessage> made = Steinberg::owned(new TestMessage());
        made->setMessageID(id);
        if (key)
            made->getAttributes()->setBinary(key, data, static_cast<Steinberg::uint32>(size));
        return made;
    }

    // Draws what is invalid into a picture of the window's size.
    void render()
    {
        int32_t width = 0, height = 0;
        window.getPixelSize(window.window, &width, &height);
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        window.render(window.window, pixels.data(), width, height, width * 4);
    }

    TestHostApplication host;
    NullPeer peer;
    WrenfoldController* controller = nullptr;
    Steinberg::IPlugView* view = nullptr;
    UiOffscreenWindow window{};
    std::vector<uint8_t> pixels;
};

}  // namespace Dravlin::Testing
