// Drawing onto an offscreen frame, checked by reading pixels back.

#include "tests/ui/offscreen_frame.h"
#include "tests/ui/sketch_view.h"
#include "ui/drawing/cbitmap.h"
#include "ui/drawing/cdrawcontext.h"
#include "ui/drawing/cgraphicspath.h"
#include "ui/drawing/fontface.h"
#include "ui/drawing/textline.h"
#include "ui/views/cview.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace Ui::Testing {
namespace {

// Each sketch draws into the view's own rectangle.
class RectSketch : public SketchView
{
public:
    RectSketch(const CRect& size, std::function<void(CDrawContext*, const CRect&)> draw)
    : SketchView(size,
                 [this, draw = std::move(draw)](CDrawContext* context) { draw(context, getViewSize()); })
    {
    }

protected:
    ~RectSketch() override = default;
};

constexpr CColor kRed(255, 0, 0);
constexpr CColor kBlue(0, 0, 255);
constexpr CColor kGrey(20, 20, 20);

class Drawing : public testing::Test
{
protected:
    void sketch(std::function<void(CDrawContext*, const CRect&)> draw,
                const CRect& where = CRect(10, 10, 90, 50), double zoom = 1)
    {
        frame = std::make_unique<OffscreenFrame>(CRect(0, 0, 100, 60), zoom);
        (*frame)->setBackgroundColor(kGrey);
        (*frame)->addView(new RectSketch(where, std::move(draw)));
        frame->render();
    }

    std::unique_ptr<OffscreenFrame> frame;
};

TEST_F(Drawing, FilledAndStrokedRectangles)
{
    sketch([](CDrawContext* context, const CRect& r) {
        context->setFillColor(kRed);
        context->drawRect(r, kDrawFilled);
        context->setFrameColor(kBlue);
        context->setLineWidth(2);
        context->drawRect(CRect(r).inset(20, 10), kDrawStroked);
    });
    EXPECT_EQ(frame->pixel(5, 5), kGrey);
    EXPECT_EQ(frame->pixel(10, 10), kRed);
    EXPECT_EQ(frame->pixel(89, 49), kRed);
    EXPECT_EQ(frame->pixel(90, 50), kGrey);
    // The stroke lies inside its rectangle: (30, 20)-(70, 40) with a 2-point line.
    EXPECT_EQ(frame->pixel(30, 20), kBlue);
    EXPECT_EQ(frame->pixel(31, 30), kBlue);
    EXPECT_EQ(frame->pixel(29, 30), kRed);
    EXPECT_EQ(frame->pixel(32, 30), kRed);
    EXPECT_EQ(frame->pixel(69, 39), kBlue);
    EXPECT_EQ(frame->pixel(70, 39), kRed);
}

TEST_F(Drawing, RoundedBoxFilledThenFramed)
{
    sketch([](CDrawContext* context, const CRect& r) {
        CGraphicsPath* path = context->createRoundRectGraphicsPath(r, 8);
        ASSERT_NE(path, nullptr);
        context->setFillColor(kRed);
        context->drawGraphicsPath(path, kPathFilled);
        context->setFrameColor(kBlue);
        context->setLineWidth(2);
        context->drawGraphicsPath(path, kPathStroked);
        path->forget();
    });
    EXPECT_EQ(frame->pixel(10, 10), kGrey) << "the corner is cut";
    EXPECT_EQ(frame->pixel(50, 10), kBlue) << "the frame is centred on the edge";
    EXPECT_EQ(frame->pixel(50, 9), kGrey);
    EXPECT_EQ(frame->pixel(50, 12), kRed);
    EXPECT_EQ(frame->pixel(50, 30), kRed);
}

TEST_F(Drawing, ClipKeepsDrawingInside)
{
    sketch(
        [](CDrawContext* context, const CRect&) {
            context->setClipRect(CRect(20, 20, 40, 30));
            context->setFillColor(kRed);
            context->drawRect(CRect(0, 0, 100, 60), kDrawFilled);
        },
        CRect(0, 0, 100, 60));
    EXPECT_EQ(frame->pixel(20, 20), kRed);
    EXPECT_EQ(frame->pixel(39, 29), kRed);
    EXPECT_EQ(frame->pixel(40, 25), kGrey);
    EXPECT_EQ(frame->pixel(19, 25), kGrey);
    EXPECT_EQ(frame->pixel(25, 30), kGrey);
}

TEST_F(Drawing, ZoomScalesEverything)
{
    sketch(
        [](CDrawContext* context, const CRect& r) {
            EXPECT_DOUBLE_EQ(context->getScaleFactor(), 3);
            context->setFillColor(kRed);
            context->drawRect(r, kDrawFilled);
        },
        CRect(10, 10, 20, 20), 3);
    EXPECT_EQ(frame->window().pixelWidth(), 300);
    EXPECT_EQ(frame->window().pixelHeight(), 180);
    EXPECT_EQ(frame->pixel(29, 30), kGrey);
    EXPECT_EQ(frame->pixel(30, 30), kRed);
    EXPECT_EQ(frame->pixel(59, 59), kRed);
    EXPECT_EQ(frame->pixel(60, 59), kGrey);
}

// The text's ink: the leftmost and rightmost columns and the rows holding pixels that
// differ from the background.
struct Ink
{
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool any() const { return right >= 0; }
};

Ink inkOf(const OffscreenFrame& frame, int width, int height, const CColor& background)
{
    Ink ink;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (frame.pixel(x, y) != background)
            {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

TEST_F(Drawing, TextStaysInItsRectangleAndAlignsLeft)
{
    SharedPointer<CFontDesc> font = makeOwned<CFontDesc>("Inter", 14);
    sketch(
        [&](CDrawContext* context, const CRect& r) {
            context->setFont(font, 0, -1);
            context->setFontColor(kWhiteCColor);
            context->drawString("WWWWWWWWWWWWWWWW", r, kLeftText, true);
        },
        CRect(10, 20, 60, 40));
    const Ink ink = inkOf(*frame, 100, 60, kGrey);
    ASSERT_TRUE(ink.any()) << "no text was drawn: are the fonts there?";
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12) << "left-aligned text starts at the rectangle's left edge";
    EXPECT_EQ(ink.right, 59) << "a line too long for its rectangle is cut at its edge";
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 39);
}

TEST_F(Drawing, TextCentredAndRightAligned)
{
    SharedPointer<CFontDesc> font = makeOwned<CFontDesc>("Inter", 12);
    for (auto [align, expectLeft] : {std::pair{kCenterText, 0}, std::pair{kRightText, 1}})
    {
        sketch(
            [&](CDrawContext* context, const CRect& r) {
                context->setFont(font);
                context->setFontColor(kWhiteCColor);
                context->drawString("II", r, align, true);
            },
            CRect(0, 0, 100, 60));
        const Ink ink = inkOf(*frame, 100, 60, kGrey);
        ASSERT_TRUE(ink.any());
        if (expectLeft == 0)
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2);
        else
            EXPECT_GE(ink.right, 96);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3) << "text is centred vertically";
    }
}

TEST_F(Drawing, AbsentFontKeepsTheCurrentOne)
{
    SharedPointer<CFontDesc> font = makeOwned<CFontDesc>("Inter", 12);
    sketch([&](CDrawContext* context, const CRect& r) {
        context->setFont(font);
        context->setFont(nullptr);
        EXPECT_EQ(context->getFont(), font.get());
        context->setFontColor(kWhiteCColor);
        context->drawString("X", r, kLeftText);
    });
    EXPECT_TRUE(inkOf(*frame, 100, 60, kGrey).any());
}

class Pictures : public Drawing
{
protected:
    // A picture w x h points at the given scale, one colour, written as PNG.
    static std::string writePicture(const std::string& name, int w, int h, double scale, CColor color)
    {
        const std::string path = testing::TempDir() + name;
        cairo_surface_t* surface = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(w * scale), static_cast<int>(h * scale));
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              color.alpha / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        return path;
    }
};

TEST_F(Pictures, SizeInPointsAndSharpestResolutionChosen)
{
    SharedPointer<CBitmap> bitmap = CBitmap::loadPng({{1, writePicture("p1.png", 8, 6, 1, kRed)},
                                                      {2, writePicture("p2.png", 8, 6, 2, kBlue)},
                                                      {3, writePicture("p3.png", 8, 6, 3, kBlue)}});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 8);
    EXPECT_EQ(bitmap->getHeight(), 6);
    struct Case
    {
        double scale, chosen;
    } cases[] = {{1, 1}, {1.25, 2}, {2, 2}, {2.5, 3}, {3, 3}, {6, 3}, {0.5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(bitmap->resolutionFor(c.scale), c.chosen) << "scale " << c.scale;

    EXPECT_FALSE(CBitmap::loadPng({{1, "/nonexistent.png"}}));
    EXPECT_FALSE(CBitmap::loadPng({}));
}

TEST_F(Pictures, DrawnAtItsPlaceWithOffsetAndAlpha)
{
    SharedPointer<CBitmap> red = CBitmap::loadPng({{1, writePicture("red.png", 10, 10, 1, kRed)}});
    ASSERT_TRUE(red);
    sketch(
        [&](CDrawContext* context, const CRect&) {
            red->draw(context, CRect(20, 20, 30, 30));
            // Only 4 x 4 of the picture fit; the offset moves the picture, not the rectangle.
            red->draw(context, CRect(50, 20, 54, 24), CPoint(6, 6));
            red->draw(context, CRect(70, 20, 80, 30), CPoint(0, 0), 0.5f);
        },
        CRect(0, 0, 100, 60));
    EXPECT_EQ(frame->pixel(20, 20), kRed);
    EXPECT_EQ(frame->pixel(29, 29), kRed);
    EXPECT_EQ(frame->pixel(30, 30), kGrey);
    EXPECT_EQ(frame->pixel(53, 23), kRed);
    EXPECT_EQ(frame->pixel(54, 23), kGrey);
    const CColor half = frame->pixel(75, 25);
    EXPECT_NEAR(half.red, (255 + 20) / 2, 2);
    EXPECT_NEAR(half.green, 20 / 2, 2);
}

TEST_F(Pictures, ZoomPicksTheSharperFile)
{
    SharedPointer<CBitmap> bitmap = CBitmap::loadPng(
        {{1, writePicture("z1.png", 10, 10, 1, kRed)}, {2, writePicture("z2.png", 10, 10, 2, kBlue)}});
    ASSERT_TRUE(bitmap);
    sketch([&](CDrawContext* context, const CRect& r) { bitmap->draw(context, r); }, CRect(0, 0, 10, 10), 2);
    EXPECT_EQ(frame->pixel(5, 5), kBlue);
    EXPECT_EQ(frame->pixel(19, 19), kBlue);
}

// A resolution is decoded when drawn: a file whose header reads but whose pixels do not
// gives its size and then draws nothing, and the other resolutions still draw.
TEST_F(Pictures, APictureThatDoesNotDecodeDrawsNothing)
{
    const std::string whole = writePicture("cut2.png", 10, 10, 2, kBlue);
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = testing::TempDir() + "cut1.png";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);  // the header, not the pixels
    SharedPointer<CBitmap> bitmap = CBitmap::loadPng({{1, cut}, {2, whole}});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getWidth(), 20) << "the size comes from the first file's header";
    sketch([&](CDrawContext* context, const CRect& r) { bitmap->draw(context, r); }, CRect(0, 0, 10, 10));
    EXPECT_EQ(frame->pixel(5, 5), kGrey);
    sketch([&](CDrawContext* context, const CRect& r) { bitmap->draw(context, r); }, CRect(0, 0, 10, 10), 2);
    EXPECT_EQ(frame->pixel(5, 5), kBlue);
}

// Text drawn by itself in a frame of its own, for comparing lines pixel by pixel.
class Text : public testing::Test
{
protected:
    // Draws the line into rect and answers the width the toolkit measures for it: that of
    // the line shaped in the face and at the size the context draws it in.
    CCoord draw(const char* text, const CRect& rect, CHoriTxtAlign align, const CFontDesc& font)
    {
        frame = std::make_unique<OffscreenFrame>(CRect(0, 0, 300, 40));
        (*frame)->setBackgroundColor(kGrey);
        (*frame)->addView(new SketchView(CRect(0, 0, 300, 40), [&](CDrawContext* context) {
            context->setFont(&font);
            context->setFontColor(kWhiteCColor);
            context->drawString(text, rect, align, true);
        }));
        frame->render();
        const FontFace* face = testFonts()->face(font.getName(), font.getStyle());
        if (!face)
            return -1;
        TextLine line;
        line.shape(*face, font.getSize(), text);
        return static_cast<CCoord>(line.width()) / TextLine::kUnitsPerPoint;
    }

    // The columns left of right.
    std::vector<CColor> pixels(int right) const
    {
        std::vector<CColor> all;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < right; ++x)
                all.push_back(frame->pixel(x, y));
        return all;
    }

    // The lowest row with a pixel more than half way from the background to white.
    int lowestStrongRow() const
    {
        int lowest = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (frame->pixel(x, y).red > 128)
                    lowest = y;
        return lowest;
    }

    std::unique_ptr<OffscreenFrame> frame;
};

TEST_F(Text, MeasuredWidthIsTheWidthItIsAlignedBy)
{
    for (const auto& font : {makeOwned<CFontDesc>("Inter", 13, kBoldFace), makeOwned<CFontDesc>("Inter", 12),
                             makeOwned<CFontDesc>("monospace", 12)})
    {
        for (const char* text :
             {"29 EVENTS", "WAVE To, fly", "1  1  1  000", "Drag a take's icon out as MIDI"})
        {
            const CCoord width = draw(text, CRect(10, 0, 290, 40), kLeftText, *font);
            ASSERT_GT(width, 0) << text;
            EXPECT_EQ(width, std::round(width)) << text << ": glyphs stand on whole points";
            // Right-aligned at the measured width's end, and centred with room on both sides,
            // the line lies where the left-aligned one lies (a glyph's ink may reach past its
            // advance, and the right-aligned line's rectangle cuts it there).
            const int end = 10 + static_cast<int>(width);
            const auto left = pixels(end);
            draw(text, CRect(0, 0, 10 + width, 40), kRightText, *font);
            EXPECT_EQ(pixels(end), left) << text << " right-aligned";
            draw(text, CRect(4, 0, 16 + width, 40), kCenterText, *font);
            EXPECT_EQ(pixels(end), left) << text << " centred";
        }
    }
}

TEST_F(Text, ACharacterTheFontLacksIsItsMissingGlyphWithThatGlyphsAdvance)
{
    const auto font = makeOwned<CFontDesc>("Inter", 14);
    const CRect place(10, 0, 290, 40);
    // U+4E2D and U+1F3B9: Inter has neither.
    const CCoord missing = draw("\xE4\xB8\xAD", place, kLeftText, *font);
    ASSERT_GT(missing, 0);
    EXPECT_TRUE(inkOf(*frame, 300, 40, kGrey).any()) << "the missing glyph has a shape";
    EXPECT_EQ(draw("\xF0\x9F\x8E\xB9", place, kLeftText, *font), missing) << "every lacking character alike";

    const CCoord a = draw("a", place, kLeftText, *font);
    const Ink alone = inkOf(*frame, 300, 40, kGrey);
    const CCoord withMissing = draw("a\xE4\xB8\xAD", place, kLeftText, *font);
    EXPECT_EQ(withMissing, a + missing);
    // The line goes on after it: "b" moves right by the missing glyph's advance.
    draw("ab", place, kLeftText, *font);
    const Ink ab = inkOf(*frame, 300, 40, kGrey);
    draw("a\xE4\xB8\xAD"
         "b",
         place, kLeftText, *font);
    const Ink amb = inkOf(*frame, 300, 40, kGrey);
    EXPECT_EQ(amb.left, ab.left);
    EXPECT_EQ(amb.right, ab.right + static_cast<int>(missing));
    // Between "a" and "b" the missing glyph's shape is drawn.
    bool inked = false;
    for (int x = alone.right + 2; x < alone.right + static_cast<int>(missing) && !inked; ++x)
        for (int y = 0; y < 40 && !inked; ++y)
            inked = frame->pixel(x, y) != kGrey;
    EXPECT_TRUE(inked);
}

TEST_F(Text, ALineIsAsHighAsItsFacesAscenderAndDescender)
{
    const auto fonts = testFonts();
    // Inconsolata's line gap is a tenth of its height: it is not part of the line.
    for (const auto& font :
         {makeOwned<CFontDesc>("monospace", 12), makeOwned<CFontDesc>("Inter", 13, kBoldFace)})
    {
        const FontFace* face = fonts->face(font->getName(), font->getStyle());
        ASSERT_NE(face, nullptr);
        const double em = face->unitsPerEm();
        const double ascent = face->ascender() / em * font->getSize();
        const double descent = -face->descender() / em * font->getSize();
        const double baseline = (40 - (ascent + descent)) / 2 + ascent;
        draw("H", CRect(10, 0, 290, 40), kLeftText, *font);
        // "H" sits on the baseline, on the pixel row its origin rounds to.
        EXPECT_EQ(lowestStrongRow(), static_cast<int>(std::lround(baseline)) - 1) << font->getName();
    }
}

}  // namespace
}  // namespace Ui::Testing
