#pragma once

#include "ui/vst3/vst3editor.h"

// The editor keeps one aspect ratio: 640 points wide at zoom 1, zoomable from 1 to 3, its
// height following from the width; every size is multiplied by the host's content scale.
constexpr double kEditorBaseWidth = 640;
constexpr double kEditorMinZoom = 1.0;
constexpr double kEditorMaxZoom = 3.0;
// One unit in the last place above 478/640, so that every width that is a multiple of 320
// gives a whole height (5440 gives 4063, not 4062).
constexpr double kEditorHeightRatio = 0.7468750000000001;
constexpr double kEditorWidthReciprocal = 0.0015625;

class WrenfoldEditor : public Ui::VST3Editor
{
public:
    WrenfoldEditor(Steinberg::Vst::EditController* controller, const char* templateName,
                   const char* uidescFile);

    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    // Clamps the zoom into 1..3 (a value that is not a number gives 1) and sizes the view.
    void setZoom(double zoomFactor);
    // Sizes the view for the zoom and the content scale, without asking the host.
    void applyZoom();
    double getZoom() const { return zoom; }

protected:
    // Reference counted: released, never deleted.
    ~WrenfoldEditor() override;

private:
    double zoom = 1.0;
};
