#pragma once

#include "ui/base/sharedpointer.h"
#include "ui/drawing/cbitmap.h"

#include <cstdint>
#include <map>

namespace Dravlin {

// The colour of a key highlight picture.
enum KeyHighlightColour : int32_t
{
    kHighlightBlue = 0,
    kHighlightGreen = 1,
    kHighlightYellow = 2,
    kHighlightRed = 3,
};

// The pictures of the one-octave keyboard: the octave itself and, per colour, one highlight
// picture for each group of keys. A value: copies share the pictures, each holding its own
// reference; moving leaves the source empty.
struct KeyboardBitmaps
{
    using ColourMap = std::map<int32_t, Ui::SharedPointer<Ui::CBitmap>>;

    // Declared first, so the maps' pictures go before it.
    Ui::SharedPointer<Ui::CBitmap> octave;
    ColourMap cf;         // C and F
    ColourMap dga;        // D, G and A
    ColourMap eb;         // E and B
    ColourMap blackkeys;  // the five black keys
};

}  // namespace Dravlin
