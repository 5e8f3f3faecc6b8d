#include "editor/keyboard_drawing.h"

#include "editor/keyboard_keys.h"

#include "ui/drawing/cdrawcontext.h"

#include <array>

namespace Dravlin {

namespace {

// The map whose picture fits the key of a pitch class 0..11.
const KeyboardBitmaps::ColourMap& highlightsOf(const KeyboardBitmaps& bitmaps, int32_t pitchClass)
{
    if (isBlackKeyPitchClass(pitchClass))
        return bitmaps.blackkeys;
    switch (naturalLetterOfPitchClass(pitchClass))
    {
        case 'C':
        case 'F': return bitmaps.cf;
        case 'E':
        case 'B': return bitmaps.eb;
        default: return bitmaps.dga;
    }
}

}  // namespace

void drawKeyboard(Ui::CDrawContext* context, const Ui::CRect& rect, const std::vector<int32_t>& pitchClasses,
                  KeyHighlightColour colour, const KeyboardBitmaps& bitmaps)
{
    if (!context || !bitmaps.octave)
        return;
    bitmaps.octave->draw(context, rect, Ui::CPoint(0, 0), 1.f);

    std::array<bool, 12> held{};
    for (const int32_t pitchClass : pitchClasses)
    {
        if (pitchClass >= 0 && pitchClass <= 11)
            held[static_cast<size_t>(pitchClass)] = true;
    }
    for (int32_t pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if (!held[static_cast<size_t>(pitchClass)])
            continue;
        const KeyboardBitmaps::ColourMap& highlights = highlightsOf(bitmaps, pitchClass);
        const auto entry = highlights.find(colour);
        if (entry == highlights.end() || !entry->second)
            continue;
        Ui::CBitmap* picture = entry->second.get();
        const Ui::CCoord left = rect.left + keyOffsetOfPitchClass(pitchClass) + 4;
        const Ui::CRect place(left, rect.top, left + picture->getWidth(), rect.top + picture->getHeight());
        picture->draw(context, place, Ui::CPoint(0, 0), 1.f);
    }
}

}  // namespace Dravlin
