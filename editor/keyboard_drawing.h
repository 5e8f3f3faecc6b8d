#pragma once

#include "editor/keyboard_bitmaps.h"

#include "ui/base/crect.h"

#include <cstdint>
#include <vector>

namespace Ui {
class CDrawContext;
}

namespace Dravlin {

// Draws the octave picture into rect and lays the colour's highlight picture of each pitch
// class 0..11 over its key, each at its own size, at the key's offset + 4 from rect's left
// edge and at rect's top. Pitch classes are taken once each, in ascending order, so where
// highlights overlap the higher one lies on top; others are ignored, as is a key whose
// picture is missing. Without an octave picture nothing is drawn.
void drawKeyboard(Ui::CDrawContext* context, const Ui::CRect& rect, const std::vector<int32_t>& pitchClasses,
                  KeyHighlightColour colour, const KeyboardBitmaps& bitmaps);

}  // namespace Dravlin
