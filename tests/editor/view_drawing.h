#pragma once

// What the editor's drawing tests share: the fonts under the families the views ask for,
// pictures written as PNG files, the bundle's own keyboard pictures, and ways to look at
// the pixels a view drew.

#include "editor/keyboard_bitmaps.h"
#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/cbitmap.h"
#include "ui/drawing/fontsystem.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace Dravlin::Testing {

// The bundle's fonts under every family name the editor's views use.
inline std::shared_ptr<Ui::FontSystem> editorFonts()
{
    return Ui::FontSystem::get(TONQUIL_TEST_FONT_DIR, {{"RocketRegular", "Inter"},
                                                       {"PaperMono-Regular", "Inconsolata"},
                                                       {"sans-serif", "Inter"},
                                                       {"monospace", "Inconsolata"}});
}

// An offscreen frame that draws text in the editor's fonts.
inline std::unique_ptr<Ui::Testing::OffscreenFrame> editorFrame(const Ui::CRect& size, double zoom = 1,
                                                                Ui::CColor background = Ui::kBlackCColor)
{
    auto frame = std::make_unique<Ui::Testing::OffscreenFrame>(size, zoom);
    (*frame)->setFontSystem(editorFonts());
    (*frame)->setBackgroundColor(background);
    return frame;
}

// A picture of w x h points in one colour, written at 1x and 3x and loaded back. The files
// are named after the process, as CTest runs test programs side by side, and go once loaded.
inline Ui::SharedPointer<Ui::CBitmap> solidPicture(const std::string& name, int w, int h, Ui::CColor colour)
{
    std::vector<Ui::CBitmap::File> files;
    for (const int scale : {1, 3})
    {
        const std::string path = testing::TempDir() + "tonquil-" + std::to_string(getpid()) + "-" + name + "-"
                                 + std::to_string(scale) + ".png";
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0,
                              colour.alpha / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        files.push_back({static_cast<double>(scale), path});
    }
    Ui::SharedPointer<Ui::CBitmap> picture = Ui::CBitmap::loadPng(files);
    for (const Ui::CBitmap::File& file : files)
        std::remove(file.path.c_str());
    return picture;
}

// The bundle's picture of that name at 1x, 2x and 3x.
inline Ui::SharedPointer<Ui::CBitmap> bundlePicture(const std::string& name)
{
    const std::string base = std::string(TONQUIL_RESOURCES_DIR) + "/pictures/" + name;
    return Ui::CBitmap::loadPng({{1, base + ".png"}, {2, base + "#2x.png"}, {3, base + "#3x.png"}});
}

inline const char* const kHighlightColourNames[] = {"blue", "green", "yellow", "red"};

// The bundle's keyboard pictures, as the UI description names them.
inline KeyboardBitmaps bundleKeyboardBitmaps()
{
    KeyboardBitmaps bitmaps;
    bitmaps.octave = bundlePicture("keyboard-octave");
    for (int32_t colour = 0; colour < 4; ++colour)
    {
        const std::string prefix = std::string("keyboard-") + kHighlightColourNames[colour] + "-";
        bitmaps.cf[colour] = bundlePicture(prefix + "cf");
        bitmaps.dga[colour] = bundlePicture(prefix + "dga");
        bitmaps.eb[colour] = bundlePicture(prefix + "eb");
        bitmaps.blackkeys[colour] = bundlePicture(prefix + "blackkeys");
    }
    return bitmaps;
}

// Writes the frame's picture where TONQUIL_TEST_PNG_DIR says, for looking at it.
inline void keepPicture(const Ui::Testing::OffscreenFrame& frame, const std::string& name)
{
    if (const char* folder = std::getenv("TONQUIL_TEST_PNG_DIR"))
        frame.writePng(std::string(folder) + "/" + name + ".png");
}

// The pixels within [left, right) x [top, bottom) that differ from the background.
struct Ink
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    int count = 0;
    bool any() const { return count > 0; }
};

inline Ink inkWithin(const Ui::Testing::OffscreenFrame& frame, int left, int top, int right, int bottom,
                     Ui::CColor background)
{
    Ink ink;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            if (frame.pixel(x, y) == background)
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// How far every inked pixel of the area lies from the line between background and colour
// (antialiased text in that colour lies on it), and how close the strongest comes to the colour.
struct TextColourFit
{
    int worstDeviation = 0;  // in channel units
    double strongest = 0;    // 1 when some pixel is the colour itself
};

inline TextColourFit textColourFit(const Ui::Testing::OffscreenFrame& frame, int left, int top, int right,
                                   int bottom, Ui::CColor background, Ui::CColor colour)
{
    TextColourFit fit;
    const int span[] = {colour.red - background.red, colour.green - background.green,
                        colour.blue - background.blue};
    const int widest =
        *std::max_element(span, span + 3, [](int a, int b) { return std::abs(a) < std::abs(b); });
    const int channel = static_cast<int>(std::find(span, span + 3, widest) - span);
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const Ui::CColor p = frame.pixel(x, y);
            if (p == background)
                continue;
            const int got[] = {p.red - background.red, p.green - background.green, p.blue - background.blue};
            const double t = static_cast<double>(got[channel]) / widest;
            fit.strongest = std::max(fit.strongest, t);
            for (int c = 0; c < 3; ++c)
                fit.worstDeviation = std::max(fit.worstDeviation,
                                              static_cast<int>(std::lround(std::abs(got[c] - t * span[c]))));
        }
    }
    return fit;
}

}  // namespace Dravlin::Testing
