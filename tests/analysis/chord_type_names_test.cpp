#include "analysis/chord_type_names.h"

#include <gtest/gtest.h>

#include <climits>

namespace Dravlin {
namespace {

TEST(ChordTypeNames, NameAndColourClassOfEveryType)
{
    struct Case
    {
        int32_t type;
        const char* name;
        ChordQuality quality;
    } const cases[] = {
        {1, "13th", kQualityOther},
        {2, "11th", kQualityOther},
        {3, "Major 9", kQualityMajor},
        {4, "Minor 9", kQualityMinor},
        {5, "9th", kQualityOther},
        {6, "Major 7", kQualityMajor},
        {7, "Minor 7", kQualityMinor},
        {8, "Dominant 7", kQualityDominantSeventh},
        {9, "Major 6", kQualityMajor},
        {10, "Minor 6", kQualityMinor},
        {11, "Major", kQualityMajor},
        {12, "Minor", kQualityMinor},
        {13, "Diminished", kQualityDiminished},
        {14, "Augmented", kQualityAugmented},
        {15, "Sus2", kQualityOther},
        {16, "Sus4", kQualityOther},
        {17, "Min7b5", kQualityMinor},
        {18, "Fifth", kQualityOther},
        {0, "", kQualityOther},
        {19, "", kQualityOther},
        {-1, "", kQualityOther},
        {INT_MIN, "", kQualityOther},
        {INT_MAX, "", kQualityOther},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(chordTypeName(c.type), c.name) << "type " << c.type;
        EXPECT_EQ(chordTypeQuality(c.type), c.quality) << "type " << c.type;
    }
}

}  // namespace
}  // namespace Dravlin
