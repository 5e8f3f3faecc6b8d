// The chord and scale page, refreshed directly on views the test wires into the controller.

#include "controller/wrenfold_controller.h"

#include "analysis/chord_type_names.h"
#include "analysis/note_names.h"
#include "editor/note_detail_row.h"
#include "processor/plugin_ids.h"
#include "tests/support/test_host_application.h"
#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/views/cframe.h"
#include "ui/views/cviewcontainer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Dravlin::Testing {
namespace {

using Ui::CRect;

// The controller with the members the view wiring fills in made reachable.
class PageController : public WrenfoldController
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

// A key overlay that counts how often it is shown or hidden.
class Overlay : public Ui::CView
{
public:
    explicit Overlay(const CRect& size)
    : CView(size)
    {
    }
    void setVisible(bool state) override
    {
        ++changes;
        CView::setVisible(state);
    }
    int changes = 0;

protected:
    ~Overlay() override = default;
};

NoteFlags held(const std::vector<int>& notes)
{
    NoteFlags flags{};
    for (int note : notes)
        flags.at(static_cast<size_t>(note)) = 1;
    return flags;
}

bool isBlack(int note)
{
    const int pitchClass = note % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// The overlay of a note on the big keyboard, counted key by key from its first note, 24:
// {black?, index}, or index -1 for a note beyond it.
std::pair<bool, int> overlayOf(int note)
{
    if (note < 24 || note > 88)
        return {false, -1};
    int index = 0;
    for (int below = 24; below < note; ++below)
        index += isBlack(below) == isBlack(note);
    return {isBlack(note), index};
}

struct RowFacts
{
    NoteDetailKind kind;
    std::string text;  // chord title, scale name or notes text
};

class NotesPage : public testing::Test
{
protected:
    void SetUp() override
    {
        controller = new PageController();
        ASSERT_EQ(controller->initialize(&host), Steinberg::kResultOk);
        // In an open frame, so that what the page invalidates can be seen.
        frame = new Ui::CFrame(CRect(0, 0, 640, 478));
        ASSERT_TRUE(frame->open(nullptr, Ui::PlatformType::Offscreen));
        container = new Ui::CViewContainer(CRect(0, 8, 640, 316));
        frame->addView(container);
        background = new Ui::CViewContainer(CRect(16, 322, 624, 418));
        frame->addView(background);
        for (size_t key = 0; key < whites.size(); ++key)
        {
            whites[key] = new Overlay(CRect(16.0 * key, 60, 16.0 * key + 12, 90));
            background->addView(whites[key]);
        }
        for (size_t key = 0; key < blacks.size(); ++key)
        {
            blacks[key] = new Overlay(CRect(8.0 * key, 0, 8.0 * key + 8, 50));
            background->addView(blacks[key]);
        }
        wire();
    }
    void TearDown() override
    {
        unwire();
        frame->close();
        controller->terminate();
        EXPECT_EQ(controller->release(), 0u);
    }

    void wire()
    {
        controller->chordsScalesContainer = container;
        controller->keyboardBgView = background;
        for (size_t key = 0; key < whites.size(); ++key)
            controller->whiteKeyViews[key] = whites[key];
        for (size_t key = 0; key < blacks.size(); ++key)
            controller->blackKeyViews[key] = blacks[key];
    }
    void unwire()
    {
        controller->chordsScalesContainer = nullptr;
        controller->keyboardBgView = nullptr;
        controller->whiteKeyViews.fill(nullptr);
        controller->blackKeyViews.fill(nullptr);
    }

    std::vector<NoteDetailRow*> rows() const
    {
        std::vector<NoteDetailRow*> shown;
        for (uint32_t i = 0; i < container->getNbViews(); ++i)
            shown.push_back(dynamic_cast<NoteDetailRow*>(container->getView(i)));
        return shown;
    }
    std::vector<RowFacts> rowFacts() const
    {
        std::vector<RowFacts> facts;
        for (NoteDetailRow* row : rows())
        {
            const NoteDetailKind kind = row->getKind();
            const std::string text = kind == kChordRow                       ? row->getChordTitle()
                                     : kind == kScaleRow || kind == kModeRow ? row->getScale().name
                                                                             : row->getNotesText();
            facts.push_back({kind, text});
        }
        return facts;
    }
    // The overlays shown, as notes.
    std::set<int> shownNotes() const
    {
        std::set<int> notes;
        for (int note = 0; note < 128; ++note)
        {
            const auto [black, index] = overlayOf(note);
            if (index < 0)
                continue;
            const Overlay* overlay =
                black ? blacks[static_cast<size_t>(index)] : whites[static_cast<size_t>(index)];
            if (overlay->isVisible())
                notes.insert(note);
        }
        return notes;
    }
    int overlayChanges() const
    {
        int changes = 0;
        for (const Overlay* overlay : whites)
            changes += overlay->changes;
        for (const Overlay* overlay : blacks)
            changes += overlay->changes;
        return changes;
    }

    TestHostApplication host;
    PageController* controller = nullptr;
    Ui::CFrame* frame = nullptr;
    Ui::CViewContainer* container = nullptr;
    Ui::CViewContainer* background = nullptr;
    std::array<Overlay*, kWhiteKeyOverlayCount> whites{};
    std::array<Overlay*, kBlackKeyOverlayCount> blacks{};
};

TEST_F(NotesPage, RowsForWhatIsHeld)
{
    struct Case
    {
        std::vector<int> notes;
        std::vector<RowFacts> rows;
    };
    const Case cases[] = {
        {{}, {{kNothingHeldRow, ""}}},
        {{60}, {{kHeldNotesRow, "C4"}}},
        {{60, 64}, {{kHeldNotesRow, "C4, E4"}}},
        {{60, 67}, {{kChordRow, "C Fifth"}, {kHeldNotesRow, "C4, G4"}}},
        {{60, 72}, {{kHeldNotesRow, "C4, C5"}}},
        {{23}, {{kHeldNotesRow, "B0"}}},
        {{89}, {{kHeldNotesRow, "F6"}}},
        {{0, 127}, {{kChordRow, "C Fifth"}, {kHeldNotesRow, "C-1, G9"}}},
        // Three pitch classes: the chord, then scales and modes up to four rows in all.
        {{60, 64, 67},
         {{kChordRow, "C Major"},
          {kScaleRow, "Major (Ionian)"},
          {kScaleRow, "Minor (Aeolian)"},
          {kModeRow, "Dorian"}}},
        {{57, 60, 64, 67},
         {{kChordRow, "A Minor 7"},
          {kScaleRow, "Major (Ionian)"},
          {kScaleRow, "Minor (Aeolian)"},
          {kModeRow, "Dorian"}}},
        // No chord: four scale and mode rows leave no room for the notes.
        {{60, 63, 66, 69},
         {{kModeRow, "Lydian #2"},
          {kModeRow, "Dorian #4"},
          {kModeRow, "Locrian natural 6"},
          {kScaleRow, "Half-Whole Diminished"}}},
        // Fewer scale results than room: the notes row closes the page.
        {{60, 62, 64, 66, 68, 70},
         {{kScaleRow, "Whole Tone"}, {kScaleRow, "Chromatic"}, {kHeldNotesRow, "C4, D4, E4, F#4, G#4, A#4"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.notes));
        controller->refreshNotesPage(held(c.notes));
        const std::vector<RowFacts> got = rowFacts();
        ASSERT_EQ(got.size(), c.rows.size());
        const std::vector<NoteDetailRow*> shown = rows();
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].kind, c.rows[i].kind) << "row " << i;
            EXPECT_EQ(got[i].text, c.rows[i].text) << "row " << i;
            EXPECT_EQ(shown[i]->getTag(), static_cast<int32_t>(i));
            EXPECT_EQ(shown[i]->getViewSize(), CRect(16, 104.0 * i, 624, 104.0 * i + 100));
            EXPECT_EQ(shown[i]->getListener(), static_cast<Ui::IControlListener*>(controller));
        }
    }
}

TEST_F(NotesPage, RowsCarryTheirColoursAndPitchClasses)
{
    controller->refreshNotesPage(held({57, 60, 64, 67}));
    std::vector<NoteDetailRow*> shown = rows();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]->getChordQuality(), kQualityMinor);
    EXPECT_EQ(shown[0]->getHighlightedPitchClasses(), (std::vector<int32_t>{9, 0, 4, 7}));
    controller->refreshNotesPage(held({60, 64, 67}));
    shown = rows();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2]->getScale().root, 4);
    EXPECT_EQ(shown[2]->getHighlightedPitchClasses(), (std::vector<int32_t>{4, 6, 7, 9, 11, 0, 2}))
        << "a scale row lights the scale's notes";

    controller->refreshNotesPage(held({60, 67}));
    shown = rows();
    EXPECT_EQ(shown[0]->getChordQuality(), kQualityOther) << "a fifth is grey";
    EXPECT_EQ(shown[0]->getHighlightedPitchClasses(), (std::vector<int32_t>{0, 7}));

    controller->refreshNotesPage(held({60, 72, 23}));
    shown = rows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getNotesText(), "B0, C4, C5");
    EXPECT_EQ(shown[0]->getHighlightedPitchClasses(), (std::vector<int32_t>{11, 0, 0}))
        << "every held note, lowest first; the keyboard lights a pitch class once";
}

TEST_F(NotesPage, RowsDrawWithTheControllersFontsAndPicturesOrTheSystemFont)
{
    controller->refreshNotesPage(held({60}));
    NoteDetailRow* row = rows().at(0);
    EXPECT_EQ(row->getHeaderFont(), Ui::kSystemFont);
    EXPECT_EQ(row->getNameFont(), Ui::kSystemFont);
    EXPECT_EQ(row->getDetailsFont(), Ui::kSystemFont);

    controller->chordHeaderFont = Ui::makeOwned<Ui::CFontDesc>("Inter", 12, Ui::kBoldFace);
    controller->chordNameFont = Ui::makeOwned<Ui::CFontDesc>("Inter", 20, Ui::kBoldFace);
    controller->keyboardBitmaps.cf[kHighlightRed] = nullptr;
    controller->refreshNotesPage(held({60}));
    row = rows().at(0);
    EXPECT_EQ(row->getKeyboardBitmaps().cf.count(kHighlightRed), 1u)
        << "each row copies the controller's pictures";
    EXPECT_EQ(row->getHeaderFont(), controller->chordHeaderFont.get());
    EXPECT_EQ(row->getNameFont(), controller->chordNameFont.get());
    EXPECT_EQ(row->getDetailsFont(), Ui::kSystemFont);
    EXPECT_EQ(controller->chordHeaderFont->getNbReference(), 2) << "the old rows were released";
}

TEST_F(NotesPage, OverlaysShowTheHeldNotesFrom24To88)
{
    struct Case
    {
        std::vector<int> notes;
        std::vector<std::pair<bool, int>> shown;  // {black?, index}
    };
    const Case cases[] = {
        {{}, {}},
        {{60}, {{false, 21}}},
        {{24}, {{false, 0}}},
        {{88}, {{false, 37}}},
        {{25}, {{true, 0}}},
        {{87}, {{true, 26}}},
        {{23, 89, 0, 11, 127, 100}, {}},
        {{60, 61, 72}, {{false, 21}, {true, 15}, {false, 28}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.notes));
        controller->refreshNotesPage(held(c.notes));
        for (size_t key = 0; key < whites.size(); ++key)
        {
            const bool wanted =
                std::find(c.shown.begin(), c.shown.end(), std::pair{false, int(key)}) != c.shown.end();
            EXPECT_EQ(whites[key]->isVisible(), wanted) << "white " << key;
        }
        for (size_t key = 0; key < blacks.size(); ++key)
        {
            const bool wanted =
                std::find(c.shown.begin(), c.shown.end(), std::pair{true, int(key)}) != c.shown.end();
            EXPECT_EQ(blacks[key]->isVisible(), wanted) << "black " << key;
        }
    }
}

TEST_F(NotesPage, OnlyWhatChangesIsTouchedAndRedrawn)
{
    controller->refreshNotesPage(held({60}));
    static_cast<Ui::OffscreenPlatformFrame*>(frame->getPlatformFrame())->render();
    const int before = overlayChanges();
    controller->refreshNotesPage(held({60}));
    EXPECT_EQ(overlayChanges(), before) << "overlays already right are left alone";

    static_cast<Ui::OffscreenPlatformFrame*>(frame->getPlatformFrame())->render();
    ASSERT_TRUE(frame->getInvalidRects().empty());
    controller->refreshNotesPage(held({62}));
    EXPECT_EQ(overlayChanges(), before + 2);
    CRect invalid;
    for (const CRect& rect : frame->getInvalidRects())
        invalid.unite(rect);
    // The rows' container, and the overlays of 60 (white 21) and 62 (white 22) on the keyboard.
    EXPECT_EQ(invalid,
              CRect(0, 8, 640, 316).unite(CRect(16 + 16 * 21, 322 + 60, 16 + 16 * 22 + 12, 322 + 90)));
}

TEST_F(NotesPage, WithoutItsViewsThePageLeavesThingsAlone)
{
    controller->refreshNotesPage(held({60, 64, 67}));
    ASSERT_EQ(rows().size(), 4u);
    controller->keyboardBgView = nullptr;
    controller->refreshNotesPage(held({}));
    EXPECT_EQ(shownNotes(), (std::set<int>{60, 64, 67})) << "without the background the overlays stay";
    EXPECT_EQ(rows().size(), 1u);

    controller->keyboardBgView = background;
    controller->chordsScalesContainer = nullptr;
    controller->refreshNotesPage(held({62}));
    EXPECT_EQ(shownNotes(), (std::set<int>{62})) << "without the container only the overlays follow";
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]->getKind(), kNothingHeldRow);

    controller->chordsScalesContainer = container;
    controller->whiteKeyViews[21] = nullptr;
    controller->refreshNotesPage(held({60, 62}));
    EXPECT_FALSE(whites[21]->isVisible()) << "an overlay that is not wired is skipped";
    EXPECT_TRUE(whites[22]->isVisible());
}

TEST_F(NotesPage, AParameterChangeResetsThePageUntilNotesArriveAgain)
{
    controller->refreshNotesPage(held({60, 64, 67}));
    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(controller->setParamNormalized(kParamBypass, 1.0), Steinberg::kResultOk);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]->getKind(), kNothingHeldRow);
    EXPECT_EQ(rows()[0]->getTag(), 0);
    EXPECT_TRUE(shownNotes().empty());

    for (const Steinberg::Vst::ParamID id :
         {kParamMainMode, Steinberg::Vst::ParamID(kParamMidiMapBase + 7), Steinberg::Vst::ParamID(3380)})
    {
        controller->refreshNotesPage(held({60}));
        EXPECT_EQ(controller->setParamNormalized(id, 0.5), Steinberg::kResultOk);
        EXPECT_EQ(rows().at(0)->getKind(), kNothingHeldRow) << id;
        EXPECT_TRUE(shownNotes().empty());
    }

    // An id no parameter has changes nothing.
    controller->refreshNotesPage(held({60}));
    EXPECT_EQ(controller->setParamNormalized(131 + kParamMidiMapBase, 0.5), Steinberg::kResultFalse);
    EXPECT_EQ(rows().at(0)->getKind(), kHeldNotesRow);
    EXPECT_EQ(shownNotes(), (std::set<int>{60}));
}

// Every set of pitch classes, once close together in one octave and once spread over the
// whole MIDI range (partly below and above the big keyboard).
TEST_F(NotesPage, EveryPitchClassSetInTwoVoicings)
{
    NoteState analysis;
    for (int voicing = 0; voicing < 2; ++voicing)
    {
        for (int set = 0; set < 4096; ++set)
        {
            std::vector<int> notes;
            for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            {
                if (set & (1 << pitchClass))
                    notes.push_back(voicing == 0 ? 60 + pitchClass
                                                 : pitchClass + 12 * ((pitchClass * 7 + 3) % 10));
            }
            std::sort(notes.begin(), notes.end());
            SCOPED_TRACE(testing::PrintToString(notes));
            const NoteFlags flags = held(notes);
            controller->refreshNotesPage(flags);
            const std::vector<NoteDetailRow*> shown = rows();
            ASSERT_GE(shown.size(), 1u);
            ASSERT_LE(shown.size(), 4u);

            const ChordResult chord = analysis.detectChord(flags);
            const bool chordRow = shown[0]->getKind() == kChordRow;
            ASSERT_EQ(chordRow, chord.type != 0);
            if (chordRow)
            {
                EXPECT_EQ(shown[0]->getChordTitle(),
                          std::string(pitchClassName(chord.root)) + " " + chordTypeName(chord.type));
            }

            std::set<int> pitchClasses;
            for (int note : notes)
                pitchClasses.insert(note % 12);
            size_t scaleRows = 0;
            for (size_t i = chordRow ? 1 : 0; i < shown.size(); ++i)
            {
                const NoteDetailKind kind = shown[i]->getKind();
                if (kind != kScaleRow && kind != kModeRow)
                    break;
                ++scaleRows;
                const ScaleMatch& scale = shown[i]->getScale();
                EXPECT_GE(scale.heldCount, 3);
                EXPECT_EQ(kind == kModeRow, scale.isMode != 0);
                const std::set<int32_t> inScale(scale.scaleNotes.begin(), scale.scaleNotes.end());
                for (int pitchClass : pitchClasses)
                    EXPECT_TRUE(inScale.count(pitchClass)) << scale.name;
            }
            const size_t above = (chordRow ? 1 : 0) + scaleRows;
            if (above < 4)
            {
                ASSERT_EQ(shown.size(), above + 1) << "a last row closes a page with room";
                EXPECT_EQ(shown.back()->getKind(), notes.empty() ? kNothingHeldRow : kHeldNotesRow);
            }
            else
            {
                EXPECT_EQ(shown.size(), 4u);
            }
            if (pitchClasses.size() < 3)
            {
                EXPECT_EQ(scaleRows, 0u);
            }

            std::set<int> expectedOverlays;
            for (int note : notes)
            {
                if (note >= 24 && note <= 88)
                    expectedOverlays.insert(note);
            }
            ASSERT_EQ(shownNotes(), expectedOverlays);
        }
    }
}

}  // namespace
}  // namespace Dravlin::Testing
