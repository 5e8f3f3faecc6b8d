// The controller's message handler fed arbitrary ids and payloads while its editor is open
// offscreen; the UI thread's queue runs after every message, so each payload also reaches
// the pages that show it.

#include "processor/plugin_ids.h"
#include "tests/support/controller_with_editor.h"

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

ControllerWithEditor& rig()
{
    static ControllerWithEditor instance(TONQUIL_RESOURCES_DIR);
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
    ControllerWithEditor& r = rig();
    if (size < 2)
        return 0;
    const uint8_t selector = data[0];
    const uint8_t page = data[1];
    data += 2;
    size -= 2;

    const char* key = (selector & 0x80) ? nullptr : kKeys[(selector >> 3) % 4];
    r.controller->notify(r.message(kIds[selector % 5], key, data, size));

    if (page & 1)
        r.controller->setParamNormalized(kParamMainMode, (page >> 1) % 3 / 2.0);
    Ui::Tasks::runMainQueue();
    if (page & 2)
        r.render();
    return 0;
}
