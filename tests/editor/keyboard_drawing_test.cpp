// The one-octave keyboard: the octave picture with highlight pictures laid over its keys.

#include "editor/keyboard_drawing.h"

#include "editor/keyboard_keys.h"
#include "tests/editor/view_drawing.h"
#include "ui/views/cview.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace Dravlin::Testing {
namespace {

using Ui::CColor;
using Ui::CRect;

constexpr CColor kBackground(0, 0, 0, 255);
constexpr CColor kOctaveColour(60, 60, 60, 255);
constexpr CRect kKeyboard(10, 10, 137, 82);
constexpr int kTop = 10;

// A distinct colour for each map (0 cf, 1 dga, 2 eb, 3 black keys) and highlight colour.
CColor highlightColour(int map, int colour)
{
    return CColor(static_cast<uint8_t>(90 + 40 * map), static_cast<uint8_t>(90 + 40 * colour), 230, 255);
}

int mapOf(int32_t pitchClass)
{
    if (isBlackKeyPitchClass(pitchClass))
        return 3;
    switch (naturalLetterOfPitchClass(pitchClass))
    {
        case 'C':
        case 'F': return 0;
        case 'E':
        case 'B': return 2;
        default: return 1;
    }
}

// Highlights w x h, each map and colour in its own colour.
KeyboardBitmaps testBitmaps(int w = 4, int h = 20, uint8_t alpha = 255)
{
    KeyboardBitmaps bitmaps;
    bitmaps.octave = solidPicture("octave", 127, 72, kOctaveColour);
    KeyboardBitmaps::ColourMap* maps[] = {&bitmaps.cf, &bitmaps.dga, &bitmaps.eb, &bitmaps.blackkeys};
    for (int map = 0; map < 4; ++map)
    {
        for (int colour = 0; colour < 4; ++colour)
        {
            CColor c = highlightColour(map, colour);
            c.alpha = alpha;
            (*maps[map])[colour] =
                solidPicture("highlight-" + std::to_string(map) + "-" + std::to_string(colour) + "-"
                                 + std::to_string(w) + "-" + std::to_string(alpha),
                             w, h, c);
        }
    }
    return bitmaps;
}

class SketchView : public Ui::CView
{
public:
    explicit SketchView(std::function<void(Ui::CDrawContext*)> sketch)
    : CView(CRect(0, 0, 160, 100))
    , sketch(std::move(sketch))
    {
    }
    void draw(Ui::CDrawContext* context) override { sketch(context); }

protected:
    ~SketchView() override = default;

private:
    std::function<void(Ui::CDrawContext*)> sketch;
};

class Keyboard : public testing::Test
{
protected:
    void draw(const std::vector<int32_t>& pitchClasses, KeyHighlightColour colour,
              const KeyboardBitmaps& bitmaps)
    {
        frame = editorFrame(CRect(0, 0, 160, 100), 1, kBackground);
        (*frame)->addView(new SketchView([&](Ui::CDrawContext* context) {
            drawKeyboard(context, kKeyboard, pitchClasses, colour, bitmaps);
        }));
        frame->render();
    }
    CColor at(double x, int y) const { return frame->pixel(static_cast<int>(x), y); }
    // Every pixel of the keyboard is the bare octave's.
    bool bareOctave() const
    {
        for (int y = kTop; y < kTop + 72; ++y)
            for (int x = 10; x < 137; ++x)
                if (frame->pixel(x, y) != kOctaveColour)
                    return false;
        return true;
    }

    std::unique_ptr<Ui::Testing::OffscreenFrame> frame;
};

TEST_F(Keyboard, OctaveFillsTheRectangleAndEachHighlightSitsAtItsKeyOffsetPlusFour)
{
    const KeyboardBitmaps bitmaps = testBitmaps();
    draw({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, kHighlightYellow, bitmaps);
    EXPECT_EQ(at(9, 40), kBackground);
    EXPECT_EQ(at(10, 40), kOctaveColour);
    EXPECT_EQ(at(136, 81), kOctaveColour);
    EXPECT_EQ(at(137, 81), kBackground);
    EXPECT_EQ(at(136, 82), kBackground);
    for (int32_t pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        SCOPED_TRACE(pitchClass);
        const double left = kKeyboard.left + keyOffsetOfPitchClass(pitchClass) + 4;
        const CColor highlight = highlightColour(mapOf(pitchClass), kHighlightYellow);
        EXPECT_EQ(at(left, kTop), highlight);
        EXPECT_EQ(at(left + 3, kTop + 19), highlight) << "drawn at the picture's own size";
        EXPECT_EQ(at(left - 1, kTop), kOctaveColour);
        EXPECT_EQ(at(left + 4, kTop + 5), kOctaveColour);
        EXPECT_EQ(at(left, kTop + 20), kOctaveColour);
    }
}

TEST_F(Keyboard, TheColourPicksItsPictures)
{
    const KeyboardBitmaps bitmaps = testBitmaps();
    for (const KeyHighlightColour colour : {kHighlightBlue, kHighlightGreen, kHighlightYellow, kHighlightRed})
    {
        draw({0, 2, 4, 1}, colour, bitmaps);
        EXPECT_EQ(at(14, kTop), highlightColour(0, colour));
        EXPECT_EQ(at(31, kTop), highlightColour(1, colour));
        EXPECT_EQ(at(48, kTop), highlightColour(2, colour));
        EXPECT_EQ(at(25, kTop), highlightColour(3, colour));
    }
}

TEST_F(Keyboard, HigherPitchClassesLieOnTopWhateverTheOrderGiven)
{
    // 20 wide: "C" covers 4..24, "C#" 15..35, "D" 21..41 from the keyboard's left edge.
    const KeyboardBitmaps bitmaps = testBitmaps(20);
    draw({2, 1, 0}, kHighlightRed, bitmaps);
    EXPECT_EQ(at(10 + 10, kTop), highlightColour(0, kHighlightRed));
    EXPECT_EQ(at(10 + 17, kTop), highlightColour(3, kHighlightRed));
    EXPECT_EQ(at(10 + 22, kTop), highlightColour(1, kHighlightRed));
    EXPECT_EQ(at(10 + 36, kTop), highlightColour(1, kHighlightRed));
}

TEST_F(Keyboard, APitchClassIsHighlightedOnceHoweverOftenListed)
{
    const KeyboardBitmaps seeThrough = testBitmaps(4, 20, 128);
    draw({0}, kHighlightBlue, seeThrough);
    const CColor once = at(14, kTop);
    EXPECT_NE(once, kOctaveColour);
    draw({0, 0, 0, 12}, kHighlightBlue, seeThrough);
    EXPECT_EQ(at(14, kTop), once);
}

TEST_F(Keyboard, LeavesOutWhatItCannotDraw)
{
    const KeyboardBitmaps bitmaps = testBitmaps();
    for (const std::vector<int32_t>& outside : {std::vector<int32_t>{}, {-1, 12, 100, INT_MIN, INT_MAX}})
    {
        draw(outside, kHighlightYellow, bitmaps);
        EXPECT_TRUE(bareOctave()) << "pitch classes outside 0..11 are ignored";
    }

    // A colour without an entry, and one whose picture is missing, leave their keys bare.
    KeyboardBitmaps gaps = bitmaps;
    gaps.cf.erase(kHighlightYellow);
    gaps.dga[kHighlightYellow] = nullptr;
    draw({0, 2, 4}, kHighlightYellow, gaps);
    EXPECT_EQ(at(14, kTop), kOctaveColour);
    EXPECT_EQ(at(31, kTop), kOctaveColour);
    EXPECT_EQ(at(48, kTop), highlightColour(2, kHighlightYellow));

    // Without the octave picture nothing at all is drawn, highlights neither.
    KeyboardBitmaps noOctave = bitmaps;
    noOctave.octave = nullptr;
    draw({0, 2, 4}, kHighlightYellow, noOctave);
    EXPECT_FALSE(inkWithin(*frame, 0, 0, 160, 100, kBackground).any());
}

TEST(KeyboardBitmapsValue, CopiesShareMovesHandOverDestructionReleases)
{
    KeyboardBitmaps filled;
    filled.octave = solidPicture("value-octave", 4, 4, kOctaveColour);
    filled.cf[kHighlightBlue] = solidPicture("value-cf", 2, 2, kOctaveColour);
    Ui::CBitmap* octave = filled.octave.get();
    Ui::CBitmap* cf = filled.cf[kHighlightBlue].get();
    {
        const KeyboardBitmaps copy = filled;
        EXPECT_EQ(copy.octave.get(), octave);
        EXPECT_EQ(octave->getNbReference(), 2);
        EXPECT_EQ(cf->getNbReference(), 2);
    }
    EXPECT_EQ(octave->getNbReference(), 1);

    KeyboardBitmaps target;
    target.octave = solidPicture("value-old", 4, 4, kOctaveColour);
    Ui::SharedPointer<Ui::CBitmap> old = target.octave;
    target = std::move(filled);
    EXPECT_EQ(old->getNbReference(), 1) << "the target's octave was released";
    EXPECT_EQ(target.octave.get(), octave);
    EXPECT_EQ(filled.octave.get(), nullptr);
    EXPECT_EQ(octave->getNbReference(), 1);
    EXPECT_EQ(target.cf.at(kHighlightBlue).get(), cf);

    Ui::SharedPointer<Ui::CBitmap> keep = target.octave;
    target = KeyboardBitmaps();
    EXPECT_EQ(keep->getNbReference(), 1) << "an empty set replaces and releases the pictures";
    EXPECT_TRUE(target.cf.empty());
}

}  // namespace
}  // namespace Dravlin::Testing
