// The controller as the editor's maker and delegate.

#include "controller/wrenfold_controller.h"

#include "editor/wrenfold_editor.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstring>

using namespace Steinberg;

namespace Dravlin {

namespace {
constexpr const char* kEditorTemplate = "view";
constexpr const char* kEditorDescription = "editor.uidesc";
}  // namespace

IPlugView* PLUGIN_API WrenfoldController::createView(FIDString name)
{
    if (!name || std::strcmp(name, Vst::ViewType::kEditor) != 0)
        return nullptr;
    auto* editor = new WrenfoldEditor(this, kEditorTemplate, kEditorDescription);
    editor->setZoom(zoomFactor);
    return editor;
}

void WrenfoldController::didOpen(Ui::VST3Editor*)
{
    ++openEditorCount;
}

void WrenfoldController::willClose(Ui::VST3Editor*)
{
    if (openEditorCount > 0)
        --openEditorCount;
}

void WrenfoldController::onZoomChanged(Ui::VST3Editor*, double newZoom)
{
    zoomFactor = newZoom;
}

}  // namespace Dravlin
