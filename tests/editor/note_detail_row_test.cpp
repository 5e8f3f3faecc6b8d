// A chord and scale row drawn offscreen and probed pixel by pixel.

#include "editor/note_detail_row.h"

#include "tests/editor/view_drawing.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Dravlin::Testing {
namespace {

using Ui::CColor;
using Ui::CRect;

constexpr CColor kPageColour(40, 0, 40, 255);
constexpr CColor kPanel(20, 20, 20, 255);
constexpr CColor kNameColour(191, 191, 191, 255);
constexpr CColor kDetailsColour(102, 102, 102, 255);
constexpr CColor kOctaveColour(60, 60, 60, 255);
// Where the page puts its first row, in a frame of the page's width.
constexpr CRect kRow(16, 8, 624, 108);
constexpr CRect kFrame(0, 0, 640, 116);
// The keyboard: 9 from the row's right edge, centred vertically.
constexpr int kKeyboardLeft = 624 - 9 - 127;
constexpr int kKeyboardTop = 8 + (100 - 72) / 2;

CColor highlightColour(int colour)
{
    return CColor(230, static_cast<uint8_t>(90 + 40 * colour), 90, 255);
}

// A bare octave and, for the keys "C" and "F", one picture per colour.
const KeyboardBitmaps& testBitmaps()
{
    static const KeyboardBitmaps bitmaps = [] {
        KeyboardBitmaps b;
        b.octave = solidPicture("row-octave", 127, 72, kOctaveColour);
        for (int colour = 0; colour < 4; ++colour)
            b.cf[colour] = solidPicture("row-cf-" + std::to_string(colour), 8, 30, highlightColour(colour));
        return b;
    }();
    return bitmaps;
}

struct Fonts
{
    Ui::SharedPointer<Ui::CFontDesc> header = Ui::makeOwned<Ui::CFontDesc>("Inter", 12, Ui::kBoldFace);
    Ui::SharedPointer<Ui::CFontDesc> name = Ui::makeOwned<Ui::CFontDesc>("Inter", 20, Ui::kBoldFace);
    Ui::SharedPointer<Ui::CFontDesc> details = Ui::makeOwned<Ui::CFontDesc>("Inter", 12);
};

ScaleMatch dorianOnD()
{
    ScaleMatch match;
    match.name = "Dorian";
    match.isMode = 1;
    match.root = 2;
    match.scaleSize = 7;
    match.heldCount = 3;
    match.heldPitchClasses = {2, 5, 9};
    match.scaleNotes = {2, 4, 5, 7, 9, 11, 0};
    return match;
}

class SketchView : public Ui::CView
{
public:
    SketchView(const CRect& size, std::function<void(Ui::CDrawContext*)> sketch)
    : CView(size)
    , sketch(std::move(sketch))
    {
    }
    void draw(Ui::CDrawContext* context) override { sketch(context); }

private:
    std::function<void(Ui::CDrawContext*)> sketch;
};

class DetailRow : public testing::Test
{
protected:
    NoteDetailRow* makeRow(NoteDetailKind kind, const KeyboardBitmaps& bitmaps = testBitmaps())
    {
        return new NoteDetailRow(kRow, nullptr, 3, kind, fonts.header, fonts.name, fonts.details, bitmaps);
    }
    // Shows the row (the frame takes it over) and draws it.
    void show(NoteDetailRow* row, double zoom = 1)
    {
        frame = editorFrame(kFrame, zoom, kPageColour);
        (*frame)->addView(row);
        frame->render();
    }
    CColor at(int x, int y) const { return frame->pixel(x, y); }

    Fonts fonts;
    std::unique_ptr<Ui::Testing::OffscreenFrame> frame;
};

TEST_F(DetailRow, PanelFrameAccentAndKeysTakeTheirColoursFromKindAndQuality)
{
    const CColor amber(254, 199, 101, 255), amberFrame(163, 94, 35, 255);
    const CColor grey(191, 191, 191, 255), greyFrame(76, 76, 76, 255);
    struct Case
    {
        NoteDetailKind kind;
        int32_t quality;
        CColor accent, frame;
        int keys;  // KeyHighlightColour, or -1 for no keyboard
    } const cases[] = {
        {kChordRow, kQualityMajor, {254, 84, 101, 255}, {148, 30, 61, 255}, kHighlightRed},
        {kChordRow, kQualityMinor, {9, 199, 255, 255}, {0, 100, 150, 255}, kHighlightBlue},
        {kChordRow, kQualityDiminished, {61, 195, 132, 255}, {20, 117, 84, 255}, kHighlightGreen},
        {kChordRow, kQualityDominantSeventh, grey, greyFrame, kHighlightYellow},
        {kChordRow, kQualityAugmented, grey, greyFrame, kHighlightYellow},
        {kChordRow, kQualityOther, grey, greyFrame, kHighlightYellow},
        {kChordRow, 6, amber, amberFrame, kHighlightYellow},
        {kChordRow, -1, amber, amberFrame, kHighlightYellow},
        {kScaleRow, kQualityMajor, amber, amberFrame, kHighlightYellow},
        {kModeRow, kQualityMinor, amber, amberFrame, kHighlightYellow},
        {kHeldNotesRow, kQualityMajor, amber, amberFrame, kHighlightYellow},
        {kNothingHeldRow, kQualityMajor, amber, amberFrame, -1},
        {static_cast<NoteDetailKind>(9), kQualityMajor, amber, amberFrame, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " quality " << c.quality);
        NoteDetailRow* row = makeRow(c.kind);
        // Every kind is filled as its own would be; only the chord's quality matters here.
        row->setChord("C Major", static_cast<ChordQuality>(c.quality), {0});
        if (c.kind == kScaleRow || c.kind == kModeRow)
            row->setScale(dorianOnD());
        show(row);

        EXPECT_EQ(at(15, 50), kPageColour);
        EXPECT_EQ(at(16, 50), kPanel) << "the panel fills the row";
        EXPECT_EQ(at(623, 107), kPanel);
        EXPECT_EQ(at(624, 107), kPageColour);
        // The 2-wide frame is centred on the row's outline inset by 2.
        for (auto [x, y] : {std::pair{17, 58}, std::pair{18, 58}, std::pair{300, 9}, std::pair{300, 10},
                            std::pair{622, 58}, std::pair{300, 106}})
            EXPECT_EQ(at(x, y), c.frame) << x << "," << y;
        EXPECT_EQ(at(19, 58), kPanel);
        EXPECT_EQ(at(20, 58), kPanel);
        // The accent bar: 8 wide, 3 inside the frame's outline.
        EXPECT_EQ(at(21, 58), c.accent);
        EXPECT_EQ(at(28, 20), c.accent);
        EXPECT_EQ(at(28, 100), c.accent);
        EXPECT_EQ(at(29, 58), kPanel);
        EXPECT_EQ(at(25, 103), kPanel);
        // The header is in the accent colour.
        EXPECT_LE(textColourFit(*frame, 44, 23, 488, 43, kPanel, c.accent).worstDeviation, 3);

        if (c.keys < 0)
        {
            EXPECT_EQ(at(kKeyboardLeft + 20, kKeyboardTop + 40), kPanel) << "no keyboard";
        }
        else
        {
            EXPECT_EQ(at(kKeyboardLeft + 4, kKeyboardTop), highlightColour(c.keys));
            EXPECT_EQ(at(kKeyboardLeft + 20, kKeyboardTop + 40), kOctaveColour);
        }
    }
}

// The row's texts drawn straight into the boxes they belong in, to compare the row with.
void referenceLines(Ui::CDrawContext* context, const Fonts& fonts, CColor accent, const std::string& header,
                    const std::string& name, const std::string& details)
{
    context->setFillColor(kPanel);
    context->drawRect(kRow, Ui::kDrawFilled);
    const double left = kRow.left + 28, right = kRow.right - 132;
    double top = kRow.top + 15;
    const auto line = [&](const std::string& text, Ui::CFontDesc* font, CColor colour, double height) {
        context->setFont(font);
        context->setFontColor(colour);
        context->drawString(text.c_str(), CRect(left, top, right, top + height), Ui::kLeftText, true);
        top += height;
    };
    line(header, fonts.header, accent, 20);
    if (!name.empty())
        line(name, fonts.name, kNameColour, 28);
    if (!details.empty())
        line(details, fonts.details, kDetailsColour, 20);
}

TEST_F(DetailRow, TextsStackInTheirBoxesBelowTheHeader)
{
    const CColor amber(254, 199, 101, 255);
    struct Case
    {
        const char* title;
        std::function<NoteDetailRow*()> make;
        CColor accent;
        std::string header, name, details;
    };
    const Case cases[] = {
        {"nothing held: the details line follows the header directly",
         [this] { return makeRow(kNothingHeldRow); }, amber, "PLAY SOMETHING", "",
         "Lowest note used as tonic for scales"},
        {"chord",
         [this] {
             NoteDetailRow* row = makeRow(kChordRow);
             row->setChord("A Minor 7", kQualityMinor, {9, 0, 4, 7});
             return row;
         },
         CColor(9, 199, 255, 255), "CHORD", "A Minor 7", ""},
        {"scale",
         [this] {
             NoteDetailRow* row = makeRow(kScaleRow);
             ScaleMatch major = dorianOnD();
             major.name = "Major (Ionian)";
             major.isMode = 0;
             major.root = 0;
             major.heldCount = 12;
             major.scaleSize = 12;
             row->setScale(major);
             return row;
         },
         amber, "SCALE", "C Major (Ionian)", "12 of 12 notes"},
        {"mode",
         [this] {
             NoteDetailRow* row = makeRow(kModeRow);
             row->setScale(dorianOnD());
             return row;
         },
         amber, "MODE", "D Dorian", "3 of 7 notes"},
        {"held notes",
         [this] {
             NoteDetailRow* row = makeRow(kHeldNotesRow);
             row->setNotes("C4, E4, G4", {0, 4, 7});
             return row;
         },
         amber, "NOTES", "C4, E4, G4", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        show(c.make());
        keepPicture(*frame, std::string("row-") + c.header);
        auto reference = editorFrame(kFrame, 1, kPageColour);
        (*reference)->addView(new SketchView(kFrame, [&](Ui::CDrawContext* context) {
            referenceLines(context, fonts, c.accent, c.header, c.name, c.details);
        }));
        reference->render();
        // The text area, from 15 right of the accent bar up to the keyboard.
        int differing = 0;
        for (int y = kRow.top + 11; y < kRow.bottom - 4; ++y)
            for (int x = kRow.left + 28; x < kKeyboardLeft; ++x)
                differing += at(x, y) != reference->pixel(x, y);
        EXPECT_EQ(differing, 0);

        const Ink header = inkWithin(*frame, 44, 23, 488, 43, kPanel);
        ASSERT_TRUE(header.any());
        EXPECT_LE(header.left, 46) << "left-aligned at the row's left + 28";
        if (!c.details.empty())
        {
            const int detailsTop = kRow.top + (c.name.empty() ? 35 : 63);
            const Ink details = inkWithin(*frame, 44, detailsTop, 488, detailsTop + 20, kPanel);
            ASSERT_TRUE(details.any());
            EXPECT_LE(textColourFit(*frame, 44, detailsTop, 488, detailsTop + 20, kPanel, kDetailsColour)
                          .worstDeviation,
                      3);
            EXPECT_FALSE(inkWithin(*frame, 44, detailsTop + 20, 488, kRow.bottom - 3, kPanel).any());
        }
        if (!c.name.empty())
        {
            EXPECT_LE(textColourFit(*frame, 44, kRow.top + 35, 488, kRow.top + 63, kPanel, kNameColour)
                          .worstDeviation,
                      3);
        }
    }
}

TEST_F(DetailRow, KeyboardSitsAtTheRightCentredAndGoesWithoutItsOctavePicture)
{
    NoteDetailRow* row = makeRow(kHeldNotesRow);
    row->setNotes("C4", {0});
    show(row);
    EXPECT_EQ(at(kKeyboardLeft - 1, kKeyboardTop + 40), kPanel);
    EXPECT_EQ(at(kKeyboardLeft, kKeyboardTop), kOctaveColour);
    EXPECT_EQ(at(kKeyboardLeft + 126, kKeyboardTop + 71), kOctaveColour);
    EXPECT_EQ(at(kKeyboardLeft + 127, kKeyboardTop + 71), kPanel);
    EXPECT_EQ(at(kKeyboardLeft + 40, kKeyboardTop - 1), kPanel);
    EXPECT_EQ(at(kKeyboardLeft + 40, kKeyboardTop + 72), kPanel);
    EXPECT_EQ(at(kKeyboardLeft + 4, kKeyboardTop + 29), highlightColour(kHighlightYellow));

    KeyboardBitmaps withoutOctave = testBitmaps();
    withoutOctave.octave = nullptr;
    row = makeRow(kHeldNotesRow, withoutOctave);
    row->setNotes("C4", {0});
    show(row);
    EXPECT_FALSE(
        inkWithin(*frame, kKeyboardLeft - 4, kKeyboardTop - 4, 620, kKeyboardTop + 76, kPanel).any());
    EXPECT_TRUE(inkWithin(*frame, 44, kRow.top + 35, 488, kRow.top + 63, kPanel).any())
        << "the texts still show";
}

TEST_F(DetailRow, ZoomedRowsStaySharp)
{
    NoteDetailRow* row = makeRow(kChordRow, bundleKeyboardBitmaps());
    row->setChord("C Major", kQualityMajor, {0, 4, 7});
    show(row, 3);
    keepPicture(*frame, "row-chord-zoom3");
    const CColor red(254, 84, 101, 255), redFrame(148, 30, 61, 255);
    for (int x = 3 * 17; x < 3 * 19; ++x)
        EXPECT_EQ(at(x, 3 * 58), redFrame) << x;
    EXPECT_EQ(at(3 * 19, 3 * 58), kPanel);
    EXPECT_EQ(at(3 * 21, 3 * 58), red);
    EXPECT_EQ(at(3 * 29 - 1, 3 * 58), red);
    EXPECT_EQ(at(3 * 29, 3 * 58), kPanel);
    const TextColourFit header = textColourFit(*frame, 3 * 44, 3 * 23, 3 * 488, 3 * 43, kPanel, red);
    EXPECT_LE(header.worstDeviation, 3);
    EXPECT_GE(header.strongest, 0.99) << "glyph cores reach the full colour";
}

TEST_F(DetailRow, MadeAsAPaintingControlThatACopyDrawsLikeTheOriginal)
{
    EXPECT_EQ(fonts.header->getNbReference(), 1);
    NoteDetailRow* row = makeRow(kChordRow);
    EXPECT_FALSE(row->getMouseEnabled());
    EXPECT_EQ(row->getTag(), 3);
    EXPECT_EQ(row->getKind(), kChordRow);
    EXPECT_EQ(row->getChordQuality(), kQualityOther);
    EXPECT_TRUE(row->getChordTitle().empty());
    EXPECT_TRUE(row->getNotesText().empty());
    EXPECT_TRUE(row->getScale().name.empty());
    EXPECT_TRUE(row->getHighlightedPitchClasses().empty());
    EXPECT_EQ(fonts.header->getNbReference(), 2);
    EXPECT_EQ(testBitmaps().octave->getNbReference(), 2) << "the row holds its own copy of the pictures";

    row->setChord("D Diminished", kQualityDiminished, {2, 5, 8, 2});
    show(row);
    std::vector<CColor> original;
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 640; ++x)
            original.push_back(at(x, y));

    auto* copy = static_cast<NoteDetailRow*>(row->newCopy());
    EXPECT_EQ(fonts.header->getNbReference(), 3);
    EXPECT_EQ(copy->getChordTitle(), "D Diminished");
    EXPECT_EQ(copy->getHighlightedPitchClasses(), (std::vector<int32_t>{2, 5, 8, 2}));
    EXPECT_FALSE(copy->getMouseEnabled());
    frame.reset();
    EXPECT_EQ(fonts.header->getNbReference(), 2) << "a released row gives its fonts back";
    show(copy);
    size_t differing = 0;
    for (int y = 0; y < 116; ++y)
        for (int x = 0; x < 640; ++x)
            differing += at(x, y) != original[static_cast<size_t>(y * 640 + x)];
    EXPECT_EQ(differing, 0u);

    // Null fonts are taken as they are.
    auto* bare =
        new NoteDetailRow(kRow, nullptr, 0, kHeldNotesRow, nullptr, nullptr, nullptr, KeyboardBitmaps());
    EXPECT_EQ(bare->getHeaderFont(), nullptr);
    bare->forget();
}

}  // namespace
}  // namespace Dravlin::Testing
