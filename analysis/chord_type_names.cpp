#include "analysis/chord_type_names.h"

namespace Dravlin {

namespace {

struct ChordTypeLook
{
    const char* name;
    ChordQuality quality;
};

// Indexed by chord type - 1, in the chord table's order.
constexpr ChordTypeLook kChordTypeLooks[] = {
    {"13th", kQualityOther},
    {"11th", kQualityOther},
    {"Major 9", kQualityMajor},
    {"Minor 9", kQualityMinor},
    {"9th", kQualityOther},
    {"Major 7", kQualityMajor},
    {"Minor 7", kQualityMinor},
    {"Dominant 7", kQualityDominantSeventh},
    {"Major 6", kQualityMajor},
    {"Minor 6", kQualityMinor},
    {"Major", kQualityMajor},
    {"Minor", kQualityMinor},
    {"Diminished", kQualityDiminished},
    {"Augmented", kQualityAugmented},
    {"Sus2", kQualityOther},
    {"Sus4", kQualityOther},
    // Detection never reports it (a Min7b5 set reads as Minor 6); shown as minor should it come.
    {"Min7b5", kQualityMinor},
    {"Fifth", kQualityOther},
};
constexpr int32_t kChordTypeCount = static_cast<int32_t>(sizeof kChordTypeLooks / sizeof kChordTypeLooks[0]);

const ChordTypeLook* lookOf(int32_t type)
{
    return type >= 1 && type <= kChordTypeCount ? &kChordTypeLooks[type - 1] : nullptr;
}

}  // namespace

std::string chordTypeName(int32_t type)
{
    const ChordTypeLook* look = lookOf(type);
    return look ? look->name : "";
}

ChordQuality chordTypeQuality(int32_t type)
{
    const ChordTypeLook* look = lookOf(type);
    return look ? look->quality : kQualityOther;
}

}  // namespace Dravlin
