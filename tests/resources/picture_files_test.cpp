// Every picture the editor loads is there at 1x, 2x and 3x, each exactly that many pixels per point.

#include "tests/resources/key_layout.h"
#include "tests/resources/png_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace Pictures::Testing {
namespace {

struct Expected
{
    std::string name;
    int width;
    int height;
};

std::vector<Expected> expectedPictures()
{
    std::vector<Expected> pictures = {
        {"keyboard-octave", 127, 72}, {"keyboard-big", 608, 96},  {"key-held-white", 12, 28},
        {"key-held-black", 8, 54},    {"midi-icon-blue", 30, 36}, {"midi-icon-grey", 30, 36},
    };
    for (const char* colour : kTintColours)
    {
        const std::string prefix = std::string("keyboard-") + colour + "-";
        pictures.push_back({prefix + "cf", 16, 68});
        pictures.push_back({prefix + "dga", 16, 68});
        pictures.push_back({prefix + "eb", 16, 68});
        pictures.push_back({prefix + "blackkeys", 10, 44});
    }
    return pictures;
}

TEST(PictureFiles, EveryPictureIsThereAtEachScaleWithItsExactPixelSize)
{
    for (const Expected& picture : expectedPictures())
    {
        for (int scale : {1, 2, 3})
        {
            SCOPED_TRACE(pictureFile(picture.name, scale));
            const PngImage image(pictureFile(picture.name, scale));
            ASSERT_TRUE(image.loaded());
            EXPECT_EQ(image.width(), picture.width * scale);
            EXPECT_EQ(image.height(), picture.height * scale);
        }
    }
}

}  // namespace
}  // namespace Pictures::Testing
