// The tints laid over keyboard-octave's keys: each colours its own key and nothing else.

#include "tests/resources/key_layout.h"
#include "tests/resources/png_image.h"

#include <gtest/gtest.h>

namespace Pictures::Testing {
namespace {

constexpr OctaveKey kBlackKeysOnly[] = {kOctaveKeys[1], kOctaveKeys[3], kOctaveKeys[6], kOctaveKeys[8],
                                        kOctaveKeys[10]};

bool overBlackKey(double x, double y)
{
    for (const OctaveKey& key : kBlackKeysOnly)
    {
        if (octaveKeyArea(key).contains(x, y))
            return true;
    }
    return false;
}

// Whether the octave's point belongs to the key: inside its area and, for a white key, not under
// a black one.
bool onKey(const OctaveKey& key, double x, double y)
{
    return octaveKeyArea(key).contains(x, y) && (key.black || !overBlackKey(x, y));
}

std::string tintName(const char* colour, const OctaveKey& key)
{
    return std::string("keyboard-") + colour + "-" + key.shape;
}

TEST(OctaveTints, EachTintCoversOnlyItsOwnKey)
{
    for (int scale : {1, 3})
    {
        const PngImage octave(pictureFile("keyboard-octave", scale));
        ASSERT_TRUE(octave.loaded());
        for (const char* colour : kTintColours)
        {
            for (const OctaveKey& key : kOctaveKeys)
            {
                SCOPED_TRACE(tintName(colour, key) + " on " + key.name + " at " + std::to_string(scale)
                             + "x");
                const PngImage tint(pictureFile(tintName(colour, key), scale));
                ASSERT_TRUE(tint.loaded());
                const int left = int((key.offset + 4) * scale);
                int strays = 0;
                for (int y = 0; y < tint.height(); ++y)
                {
                    for (int x = 0; x < tint.width(); ++x)
                    {
                        const int alpha = tint.at(x, y).alpha;
                        if (alpha <= 127)
                            continue;
                        const double pointX = (left + x + 0.5) / scale;
                        const double pointY = (y + 0.5) / scale;
                        bool stray = !onKey(key, pointX, pointY);
                        // Where the tint is whole, the octave must show that kind of key beneath it.
                        if (alpha == 255)
                        {
                            const int beneath = octave.at(left + x, y).red;
                            stray = stray || (key.black ? beneath >= 100 : beneath < 100);
                        }
                        strays += stray;
                    }
                }
                EXPECT_EQ(strays, 0);
            }
        }
    }
}

TEST(OctaveTints, EachTintColoursAllOfItsKeyThatShows)
{
    for (const char* colour : kTintColours)
    {
        for (const OctaveKey& key : kOctaveKeys)
        {
            SCOPED_TRACE(tintName(colour, key) + " on " + key.name);
            const PngImage tint(pictureFile(tintName(colour, key), 3));
            ASSERT_TRUE(tint.loaded());
            // Every point of the key's area, kept a hair inside its edges, is opaque in the tint.
            const Area area = octaveKeyArea(key);
            const double placed = key.offset + 4;
            int holes = 0;
            for (double y = area.top + 0.5; y < area.bottom - 2; y += 0.5)
            {
                for (double x = area.left + 0.5; x < area.right - 0.5; x += 0.5)
                {
                    if (onKey(key, x, y) && onKey(key, x - 0.5, y) && onKey(key, x + 0.5, y))
                        holes += tint.at(int((x - placed) * 3), int(y * 3)).alpha < 200;
                }
            }
            EXPECT_EQ(holes, 0);
            EXPECT_EQ(tint.at(tint.width() / 2, 5).alpha, 0) << "above the keys";
        }
    }
}

}  // namespace
}  // namespace Pictures::Testing
