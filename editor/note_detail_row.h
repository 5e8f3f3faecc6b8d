#pragma once

#include "analysis/chord_quality.h"
#include "analysis/scale_match.h"
#include "editor/keyboard_bitmaps.h"
#include "editor/note_detail_kind.h"

#include "ui/base/sharedpointer.h"
#include "ui/drawing/cfontdesc.h"
#include "ui/views/ccontrol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin {

// One box of the chord and scale page: a dark panel with a coloured frame and accent bar, a
// header, a name and a details line on the left and a one-octave keyboard on the right with
// the row's pitch classes lit. Filled once before it is shown; it only paints, never takes
// the mouse, and never uses its value, tag or listener itself. UI thread only.
class NoteDetailRow : public Ui::CControl
{
public:
    // Holds a reference on each font that is given; keeps its own copy of the pictures.
    NoteDetailRow(const Ui::CRect& size, Ui::IControlListener* listener, int32_t tag, NoteDetailKind kind,
                  Ui::CFontDesc* headerFont, Ui::CFontDesc* nameFont, Ui::CFontDesc* detailsFont,
                  const KeyboardBitmaps& bitmaps);
    NoteDetailRow(const NoteDetailRow& other);

    CView* newCopy() const override { return new NoteDetailRow(*this); }
    void draw(Ui::CDrawContext* context) override;

    void setChord(const std::string& title, ChordQuality quality, const std::vector<int32_t>& pitchClasses);
    void setNotes(const std::string& text, const std::vector<int32_t>& pitchClasses);
    // Highlights the scale's own notes.
    void setScale(const ScaleMatch& match);

    NoteDetailKind getKind() const { return kind; }
    const std::string& getChordTitle() const { return chordTitle; }
    ChordQuality getChordQuality() const { return chordQuality; }
    const ScaleMatch& getScale() const { return scale; }
    const std::string& getNotesText() const { return notesText; }
    const std::vector<int32_t>& getHighlightedPitchClasses() const { return highlightedPitchClasses; }
    Ui::CFontDesc* getHeaderFont() const { return headerFont.get(); }
    Ui::CFontDesc* getNameFont() const { return nameFont.get(); }
    Ui::CFontDesc* getDetailsFont() const { return detailsFont.get(); }
    const KeyboardBitmaps& getKeyboardBitmaps() const { return keyboardBitmaps; }

protected:
    ~NoteDetailRow() override;

private:
    NoteDetailKind kind;
    Ui::SharedPointer<Ui::CFontDesc> headerFont;
    Ui::SharedPointer<Ui::CFontDesc> nameFont;
    Ui::SharedPointer<Ui::CFontDesc> detailsFont;
    std::string chordTitle;
    ChordQuality chordQuality = kQualityOther;
    ScaleMatch scale;
    std::string notesText;
    std::vector<int32_t> highlightedPitchClasses;  // order and repeats do not matter
    KeyboardBitmaps keyboardBitmaps;
};

}  // namespace Dravlin
