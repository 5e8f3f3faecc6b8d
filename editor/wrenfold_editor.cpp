#include "editor/wrenfold_editor.h"

#include <cmath>

using namespace Steinberg;

WrenfoldEditor::WrenfoldEditor(Vst::EditController* controller, const char* templateName,
                               const char* uidescFile)
: VST3Editor(controller, templateName, uidescFile)
{
}

WrenfoldEditor::~WrenfoldEditor() = default;

void WrenfoldEditor::setZoom(double zoomFactor)
{
    if (!(zoomFactor >= kEditorMinZoom))
        zoom = kEditorMinZoom;
    else if (zoomFactor > kEditorMaxZoom)
        zoom = kEditorMaxZoom;
    else
        zoom = zoomFactor;
    applyZoom();
}

void WrenfoldEditor::applyZoom()
{
    const double contentScale = getContentScaleFactor();
    const double width = std::round(zoom * kEditorBaseWidth * contentScale);
    setZoomFactor(zoom);
    // A whole number of pixels above the exact product: zoom a hair further, so that the
    // scaled frame covers every pixel of the view.
    if (getAbsScaleFactor() * kEditorBaseWidth < width)
        setZoomFactor((width + 0.000001) * (kEditorWidthReciprocal / contentScale));
    setViewRect(ViewRect(0, 0, static_cast<int32>(width), static_cast<int32>(width * kEditorHeightRatio)));
}

tresult PLUGIN_API WrenfoldEditor::checkSizeConstraint(ViewRect* proposed)
{
    if (!proposed)
        return kResultFalse;
    const double contentScale = getContentScaleFactor();
    double width = static_cast<double>(proposed->right - proposed->left);
    width = std::max(width, kEditorBaseWidth * kEditorMinZoom * contentScale);
    width = std::min(width, kEditorBaseWidth * kEditorMaxZoom * contentScale);
    proposed->right = proposed->left + static_cast<int32>(width);
    proposed->bottom = proposed->top + static_cast<int32>(width * kEditorHeightRatio);
    return kResultOk;
}

tresult PLUGIN_API WrenfoldEditor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kResultFalse;
    setZoomFactor(static_cast<double>(newSize->right - newSize->left) / getContentScaleFactor()
                  * kEditorWidthReciprocal);
    return VST3Editor::onSize(newSize);
}

tresult PLUGIN_API WrenfoldEditor::setContentScaleFactor(ScaleFactor factor)
{
    const tresult result = VST3Editor::setContentScaleFactor(factor);
    if (!getFrame())
        applyZoom();
    return result;
}
