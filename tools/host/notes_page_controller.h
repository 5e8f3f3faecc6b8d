#pragma once

// The edit controller with the members that the chord and scale page's views are wired into
// made reachable, so that a test or a benchmark can wire views of its own and refresh the
// page without the editor's description.

#include "controller/wrenfold_controller.h"

namespace Dravlin::Testing {

class NotesPageController : public WrenfoldController
{
public:
    using WrenfoldController::blackKeyViews;
    using WrenfoldController::chordDetailsFont;
    using WrenfoldController::chordHeaderFont;
    using WrenfoldController::chordNameFont;
    using WrenfoldController::chordsScalesContainer;
    using WrenfoldController::keyboardBgView;
    using WrenfoldController::keyboardBitmaps;
    using WrenfoldController::whiteKeyViews;
};

}  // namespace Dravlin::Testing
