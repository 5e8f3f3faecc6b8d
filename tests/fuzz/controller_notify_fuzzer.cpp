// The controller's message handler fed arbitrary ids and payloads while its editor is open
// offscreen; the UI thread's queue runs after every message, so each payload also reaches
// the pages that show it.

#include "controller/wrenfold_controller.h"
#include "recording/plugin_ids.h"
#include "tests/support/null_peer.h"
#include "tests/support/test_host_application.h"
#include "tests/support/test_message.h"

#include "ui/offscreen/offscreenwindow.h"
#include "ui/tasks/tasks.h"
#include "ui/uidesc/resourcefolder.h"

#include "pluginterfaces/gui/iplugview.h"

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

struct Rig
{
    Rig()
    {
        // The queue is made first, so that it is still there when this rig goes at exit.
        Ui::Tasks::mainQueue();
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        controller = new WrenfoldController();
        controller->initialize(&host);
        controller->connect(&peer);
        window.structSize = sizeof(window);
        view = controller->createView("editor");
        view->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE);
    }
    ~Rig()
    {
        view->removed();
        view->release();
        controller->terminate();
        controller->release();
        Ui::Tasks::runMainQueue();
    }

    TestHostApplication host;
    NullPeer peer;
    WrenfoldController* controller = nullptr;
    IPlugView* view = nullptr;
    UiOffscreenWindow window{};
};

Rig& rig()
{
    static Rig instance;
    return instance;
}

const char* const kIds[] = {kMsgNotesInfo, kMsgSummaryUpdate, kMsgRecResponse, "TextMessage", ""};
const char* const kKeys[] = {kAttrNotesInfo, kAttrSummaryData, kAttrResponseData, "Text"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Rig& r = rig();
    if (size < 2)
        return 0;
    const uint8_t selector = data[0];
    const uint8_t page = data[1];
    data += 2;
    size -= 2;

    IPtr<IMessage> message = owned(new TestMessage());
    message->setMessageID(kIds[selector % 5]);
    if (!(selector & 0x80))
        message->getAttributes()->setBinary(kKeys[(selector >> 3) % 4], data, static_cast<uint32>(size));
    r.controller->notify(message);

    if (page & 1)
        r.controller->setParamNormalized(kParamMainMode, (page >> 1) % 3 / 2.0);
    Ui::Tasks::runMainQueue();
    if (r.window.render && (page & 2))
    {
        int32_t width = 0, height = 0;
        r.window.getPixelSize(r.window.window, &width, &height);
        static std::vector<uint8_t> pixels;
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        r.window.render(r.window.window, pixels.data(), width, height, width * 4);
    }
    return 0;
}
