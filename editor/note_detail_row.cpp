#include "editor/note_detail_row.h"

#include "analysis/note_names.h"
#include "editor/keyboard_drawing.h"

#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"

#include <string>

namespace Dravlin {

namespace {

constexpr Ui::CColor kPanelColour(20, 20, 20, 255);
constexpr Ui::CColor kNameColour(191, 191, 191, 255);
constexpr Ui::CColor kDetailsColour(102, 102, 102, 255);

// The accent bar's and header's colour, and the frame's.
struct AccentPair
{
    Ui::CColor accent;
    Ui::CColor frame;
};
constexpr AccentPair kAmberAccent{{254, 199, 101, 255}, {163, 94, 35, 255}};

AccentPair accentOf(NoteDetailKind kind, ChordQuality quality)
{
    if (kind != kChordRow)
        return kAmberAccent;
    switch (quality)
    {
        case kQualityMajor: return {{254, 84, 101, 255}, {148, 30, 61, 255}};
        case kQualityMinor: return {{9, 199, 255, 255}, {0, 100, 150, 255}};
        case kQualityDiminished: return {{61, 195, 132, 255}, {20, 117, 84, 255}};
        case kQualityDominantSeventh:
        case kQualityAugmented:
        case kQualityOther: return {{191, 191, 191, 255}, {76, 76, 76, 255}};
        default: return kAmberAccent;
    }
}

// Chords light their keys in their own colour, grey chords and every other row in yellow.
KeyHighlightColour keyColourOf(NoteDetailKind kind, ChordQuality quality)
{
    if (kind == kChordRow)
    {
        switch (quality)
        {
            case kQualityMajor: return kHighlightRed;
            case kQualityMinor: return kHighlightBlue;
            case kQualityDiminished: return kHighlightGreen;
            default: break;
        }
    }
    return kHighlightYellow;
}

const char* headerOf(NoteDetailKind kind)
{
    switch (kind)
    {
        case kNothingHeldRow: return "PLAY SOMETHING";
        case kChordRow: return "CHORD";
        case kScaleRow: return "SCALE";
        case kModeRow: return "MODE";
        case kHeldNotesRow: return "NOTES";
        default: return "";
    }
}

void drawRoundRect(Ui::CDrawContext* context, const Ui::CRect& rect, Ui::CCoord radius, Ui::PathDrawMode mode)
{
    if (Ui::CGraphicsPath* path = context->createRoundRectGraphicsPath(rect, radius))
    {
        context->drawGraphicsPath(path, mode);
        path->forget();
    }
}

}  // namespace

NoteDetailRow::NoteDetailRow(const Ui::CRect& size, Ui::IControlListener* listener, int32_t tag,
                             NoteDetailKind kind, Ui::CFontDesc* headerFont, Ui::CFontDesc* nameFont,
                             Ui::CFontDesc* detailsFont, const KeyboardBitmaps& bitmaps)
: CControl(size, listener, tag, nullptr)
, kind(kind)
, headerFont(headerFont)
, nameFont(nameFont)
, detailsFont(detailsFont)
, keyboardBitmaps(bitmaps)
{
    setMouseEnabled(false);
}

NoteDetailRow::NoteDetailRow(const NoteDetailRow& other) = default;

NoteDetailRow::~NoteDetailRow() = default;

void NoteDetailRow::setChord(const std::string& title, ChordQuality quality,
                             const std::vector<int32_t>& pitchClasses)
{
    chordTitle = title;
    chordQuality = quality;
    highlightedPitchClasses = pitchClasses;
}

void NoteDetailRow::setNotes(const std::string& text, const std::vector<int32_t>& pitchClasses)
{
    notesText = text;
    highlightedPitchClasses = pitchClasses;
}

void NoteDetailRow::setScale(const ScaleMatch& match)
{
    scale = match;
    highlightedPitchClasses = match.scaleNotes;
}

void NoteDetailRow::draw(Ui::CDrawContext* context)
{
    const Ui::CRect row = getViewSize();
    context->setFillColor(kPanelColour);
    context->drawRect(row, Ui::kDrawFilled);

    const AccentPair colours = accentOf(kind, chordQuality);
    Ui::CRect inner = row;
    inner.inset(2, 2);
    context->setLineWidth(2);
    context->setFrameColor(colours.frame);
    drawRoundRect(context, inner, 4, Ui::kPathStroked);

    context->setFillColor(colours.accent);
    drawRoundRect(context, Ui::CRect(inner.left + 3, inner.top + 3, inner.left + 11, inner.bottom - 3), 2,
                  Ui::kPathFilled);

    std::string name;
    std::string details;
    switch (kind)
    {
        case kNothingHeldRow: details = "Lowest note used as tonic for scales"; break;
        case kChordRow: name = chordTitle; break;
        case kScaleRow:
        case kModeRow:
            name = std::string(pitchClassName(scale.root)) + " " + scale.name;
            details = std::to_string(scale.heldCount) + " of " + std::to_string(scale.scaleSize) + " notes";
            break;
        case kHeldNotesRow: name = notesText; break;
        default: break;
    }

    // Every line starts 15 right of the accent bar and keeps clear of the keyboard; each
    // follows directly below the line drawn before it.
    const float left = static_cast<float>(inner.left + 26);
    const Ui::CCoord right = inner.right - 130;
    float top = static_cast<float>(inner.top + 13);
    const auto line = [&](const std::string& text, Ui::CFontDesc* font, const Ui::CColor& colour,
                          float height) {
        const Ui::CRect box(left, top, right, top + height);
        context->setFont(font, 0, -1);
        context->setFontColor(colour);
        context->drawString(text.c_str(), box, Ui::kLeftText, true);
        top = static_cast<float>(box.bottom);
    };
    line(headerOf(kind), headerFont.get(), colours.accent, 20);
    if (!name.empty())
        line(name, nameFont.get(), kNameColour, 28);
    if (!details.empty())
        line(details, detailsFont.get(), kDetailsColour, 20);

    const bool showsKeys =
        kind == kChordRow || kind == kScaleRow || kind == kModeRow || kind == kHeldNotesRow;
    if (!showsKeys || !keyboardBitmaps.octave)
        return;
    const Ui::CCoord width = keyboardBitmaps.octave->getWidth();
    const Ui::CCoord height = keyboardBitmaps.octave->getHeight();
    const Ui::CCoord keyboardLeft = inner.right - 7 - width;
    const Ui::CCoord keyboardTop = row.top + (row.getHeight() - height) / 2;
    drawKeyboard(context, Ui::CRect(keyboardLeft, keyboardTop, keyboardLeft + width, keyboardTop + height),
                 highlightedPitchClasses, keyColourOf(kind, chordQuality), keyboardBitmaps);
}

}  // namespace Dravlin
