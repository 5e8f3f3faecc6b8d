#pragma once

// The controller's state as a host project keeps it, holding an editor zoom: what a host gives
// the controller when it reopens a project whose editor was zoomed.

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Dravlin::Testing {

// The controller's answer to setState.
Steinberg::tresult setStoredZoom(Steinberg::Vst::IEditController& controller, double zoom);

}  // namespace Dravlin::Testing
