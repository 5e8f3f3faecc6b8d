// keyboard-big's keys where the chord and scale page expects them, and the held-key markers
// inside the keys they are laid over.

#include "tests/resources/key_layout.h"
#include "tests/resources/png_image.h"

#include <gtest/gtest.h>

namespace Pictures::Testing {
namespace {

// White keys stay light and black keys dark through all their shading.
bool light(const PngImage::Pixel& pixel)
{
    return pixel.alpha == 255 && pixel.red > 150;
}
bool dark(const PngImage::Pixel& pixel)
{
    return pixel.alpha == 255 && pixel.red < 100;
}

PngImage::Pixel sample(const PngImage& image, int scale, double x, double y)
{
    return image.at(int(x * scale), int(y * scale));
}

bool blackKeyAt(double x)
{
    for (int key = 0; key < kBigBlackKeys; ++key)
    {
        if (bigBlackKeyArea(key).contains(x, 1))
            return true;
    }
    return false;
}

TEST(BigKeyboard, KeysLieWhereTheLayoutPutsThem)
{
    for (int scale : {1, 3})
    {
        SCOPED_TRACE(std::to_string(scale) + "x");
        const PngImage keyboard(pictureFile("keyboard-big", scale));
        ASSERT_TRUE(keyboard.loaded());
        for (int key = 0; key < kBigWhiteKeys; ++key)
        {
            SCOPED_TRACE("white key " + std::to_string(key));
            const Area area = bigWhiteKeyArea(key);
            EXPECT_TRUE(light(sample(keyboard, scale, area.left + 7.5, 80)));
            EXPECT_TRUE(light(sample(keyboard, scale, area.left + 0.5, 70)));
            EXPECT_TRUE(light(sample(keyboard, scale, area.right - 0.5, 70)));
            EXPECT_FALSE(light(sample(keyboard, scale, area.right + 0.5, 70))) << "the gap after it";
            // Between this key and the next, a black key or the white keys' own upper parts.
            if (key + 1 < kBigWhiteKeys)
            {
                const double boundary = area.right + 1;
                const bool black = blackKeyAt(boundary);
                EXPECT_EQ(dark(sample(keyboard, scale, boundary - 3, 30)), black);
                EXPECT_EQ(dark(sample(keyboard, scale, boundary + 3, 30)), black);
                EXPECT_EQ(light(sample(keyboard, scale, boundary + 3, 30)), !black);
            }
        }
        for (int key = 0; key < kBigBlackKeys; ++key)
        {
            SCOPED_TRACE("black key " + std::to_string(key));
            const Area area = bigBlackKeyArea(key);
            EXPECT_TRUE(dark(sample(keyboard, scale, area.left + 0.5, 30)));
            EXPECT_TRUE(dark(sample(keyboard, scale, area.right - 0.5, 30)));
            EXPECT_TRUE(dark(sample(keyboard, scale, area.left + 5, area.bottom - 0.5)));
            EXPECT_TRUE(light(sample(keyboard, scale, area.left - 0.5, 30)));
            EXPECT_TRUE(light(sample(keyboard, scale, area.right + 0.5, 30)));
            EXPECT_TRUE(light(sample(keyboard, scale, area.left + 5.5, area.bottom + 0.5)));
        }
    }
}

struct Marker
{
    const char* name;
    int keys;
    Area (*key)(int);
    double dx;  // from the key's left edge
    double y;
    bool onBlack;
};
constexpr Marker kMarkers[] = {
    {"key-held-white", kBigWhiteKeys, bigWhiteKeyArea, 2, 62, false},
    {"key-held-black", kBigBlackKeys, bigBlackKeyArea, 1, 2, true},
};

TEST(HeldKeyMarkers, LieInsideTheKeyTheyArePlacedOn)
{
    for (const Marker& marker : kMarkers)
    {
        for (int scale : {1, 3})
        {
            SCOPED_TRACE(std::string(marker.name) + " at " + std::to_string(scale) + "x");
            const PngImage keyboard(pictureFile("keyboard-big", scale));
            const PngImage picture(pictureFile(marker.name, scale));
            ASSERT_TRUE(keyboard.loaded() && picture.loaded());
            EXPECT_EQ(picture.at(picture.width() / 2, picture.height() / 2).alpha, 255);
            for (int key = 0; key < marker.keys; ++key)
            {
                const Area area = marker.key(key);
                const int left = int((area.left + marker.dx) * scale);
                const int top = int(marker.y * scale);
                int strays = 0;
                for (int y = 0; y < picture.height(); ++y)
                {
                    for (int x = 0; x < picture.width(); ++x)
                    {
                        if (picture.at(x, y).alpha <= 127)
                            continue;
                        const double pointX = (left + x + 0.5) / scale;
                        const double pointY = (top + y + 0.5) / scale;
                        const PngImage::Pixel beneath = keyboard.at(left + x, top + y);
                        const bool onItsKind = marker.onBlack ? dark(beneath) : light(beneath);
                        strays += !area.contains(pointX, pointY)
                                  || (!marker.onBlack && blackKeyAt(pointX) && pointY < 58) || !onItsKind;
                    }
                }
                EXPECT_EQ(strays, 0) << "key " << key;
            }
        }
    }
}

}  // namespace
}  // namespace Pictures::Testing
