// The chord and scale page: the chord, scales and held notes as rows, and the big keyboard's
// key overlays.

#include "controller/wrenfold_controller.h"

#include "analysis/chord_type_names.h"
#include "analysis/held_notes.h"
#include "analysis/note_names.h"
#include "editor/keyboard_keys.h"
#include "editor/note_detail_row.h"

#include "ui/views/cviewcontainer.h"

#include <string>
#include <vector>

using namespace Steinberg;

namespace Dravlin {

namespace {

constexpr size_t kMostRows = 4;
constexpr Ui::CCoord kRowHeight = 100;
constexpr Ui::CCoord kRowPitch = 104;
constexpr Ui::CCoord kRowInset = 16;
// Scales are worth naming only once they are pinned down by this many pitch classes.
constexpr int32_t kFewestScalePitchClasses = 3;
// The big keyboard begins at note 24 (C1).
constexpr int32_t kFirstOverlayOctave = 1;

Ui::CFontDesc* orSystemFont(const Ui::SharedPointer<Ui::CFontDesc>& font)
{
    return font ? font.get() : Ui::kSystemFont;
}

}  // namespace

tresult PLUGIN_API WrenfoldController::setParamNormalized(Vst::ParamID tag, Vst::ParamValue value)
{
    const tresult result = EditControllerEx1::setParamNormalized(tag, value);
    if (result != kResultOk)
        return result;
    // Shown as for no held notes until the next "notes-info" brings them again.
    refreshNotesPage(NoteFlags{});
    return kResultOk;
}

void WrenfoldController::refreshNotesPage(const NoteFlags& flags)
{
    if (keyboardBgView)
        highlightKeyboard(flags);
    if (!chordsScalesContainer)
        return;

    chordsScalesContainer->removeAll(true);
    chordsScalesContainer->invalid();

    const Ui::CCoord width = chordsScalesContainer->getViewSize().getWidth();
    Ui::CRect place(kRowInset, 0, width - kRowInset, kRowHeight);
    int32_t rowCount = 0;
    Ui::CFontDesc* const headerFont = orSystemFont(chordHeaderFont);
    Ui::CFontDesc* const nameFont = orSystemFont(chordNameFont);
    Ui::CFontDesc* const detailsFont = orSystemFont(chordDetailsFont);
    const auto addRow = [&](NoteDetailKind kind, auto&& fill) {
        auto* row = new NoteDetailRow(place, this, rowCount, kind, headerFont, nameFont, detailsFont,
                                      keyboardBitmaps);
        fill(*row);
        chordsScalesContainer->addView(row);
        place.offset(0, kRowPitch);
        ++rowCount;
    };

    std::vector<int32_t> heldPitchClasses;
    forEachHeldNote(flags, [&](int32_t note) { heldPitchClasses.push_back(note % 12); });

    const ChordResult chord = noteState->detectChord(flags);
    if (chord.type != 0)
    {
        const std::string title = std::string(pitchClassName(chord.root)) + " " + chordTypeName(chord.type);
        addRow(kChordRow, [&](NoteDetailRow& row) {
            row.setChord(title, chordTypeQuality(chord.type), heldPitchClasses);
        });
    }

    for (const ScaleMatch& match : noteState->detectScales(flags))
    {
        if (static_cast<size_t>(rowCount) >= kMostRows)
            break;
        if (match.heldCount < kFewestScalePitchClasses)
            continue;
        addRow(match.isMode != 0 ? kModeRow : kScaleRow, [&](NoteDetailRow& row) { row.setScale(match); });
    }

    if (static_cast<size_t>(rowCount) >= kMostRows)
        return;
    if (heldPitchClasses.empty())
    {
        addRow(kNothingHeldRow, [](NoteDetailRow&) {});
        return;
    }
    std::string names;
    forEachHeldNote(flags, [&](int32_t note) {
        if (!names.empty())
            names += ", ";
        names += formatNoteName(note % 12, note / 12 - 1);
    });
    addRow(kHeldNotesRow, [&](NoteDetailRow& row) { row.setNotes(names, heldPitchClasses); });
}

void WrenfoldController::highlightKeyboard(const NoteFlags& flags)
{
    std::array<bool, kWhiteKeyOverlayCount> whiteWanted{};
    std::array<bool, kBlackKeyOverlayCount> blackWanted{};
    forEachHeldNote(flags, [&](int32_t note) {
        const int32_t octave = note / 12 - 1;
        const int32_t pitchClass = note % 12;
        if (octave < kFirstOverlayOctave)
            return;
        const char letter = naturalLetterOfPitchClass(pitchClass);
        if (isBlackKeyPitchClass(pitchClass))
        {
            const int32_t key = blackKeyIndexOfLetter(letter) + 5 * octave - 5;
            if (key >= 0 && key < kBlackKeyOverlayCount)
                blackWanted[static_cast<size_t>(key)] = true;
        }
        else
        {
            const int32_t key = whiteKeyIndexOfLetter(letter) + 7 * octave - 7;
            if (key >= 0 && key < kWhiteKeyOverlayCount)
                whiteWanted[static_cast<size_t>(key)] = true;
        }
    });

    // Only overlays whose state changes are touched, and so redrawn.
    const auto follow = [](Ui::CView* overlay, bool wanted) {
        if (overlay && overlay->isVisible() != wanted)
        {
            overlay->setVisible(wanted);
            overlay->invalid();
        }
    };
    for (size_t key = 0; key < whiteWanted.size(); ++key)
        follow(whiteKeyViews[key], whiteWanted[key]);
    for (size_t key = 0; key < blackWanted.size(); ++key)
        follow(blackKeyViews[key], blackWanted[key]);
}

}  // namespace Dravlin
