#pragma once

#include <string>

// Where the keyboard pictures' keys are, in points, as the views that place the pictures expect.
namespace Pictures::Testing {

struct Area
{
    double left;
    double top;
    double right;
    double bottom;

    bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The keys of keyboard-octave, each with the tint that marks it, placed at its offset + 4.
struct OctaveKey
{
    const char* name;
    double offset;
    bool black;
    const char* shape;
};
constexpr OctaveKey kOctaveKeys[] = {
    {"C", 0, false, "cf"},         {"C#", 11, true, "blackkeys"}, {"D", 17, false, "dga"},
    {"D#", 28, true, "blackkeys"}, {"E", 34, false, "eb"},        {"F", 51, false, "cf"},
    {"F#", 62, true, "blackkeys"}, {"G", 68, false, "dga"},       {"G#", 79, true, "blackkeys"},
    {"A", 85, false, "dga"},       {"A#", 96, true, "blackkeys"}, {"B", 102, false, "eb"},
};
constexpr const char* kTintColours[] = {"blue", "green", "yellow", "red"};

inline Area octaveKeyArea(const OctaveKey& key)
{
    const double left = 4 + key.offset;
    return key.black ? Area{left, 4, left + 10, 44} : Area{left, 4, left + 16, 68};
}

// keyboard-big: 38 white keys from C, 27 black keys.
constexpr int kBigWhiteKeys = 38;
constexpr int kBigBlackKeys = 27;

inline Area bigWhiteKeyArea(int key)
{
    return {16.0 * key, 0, 16.0 * key + 15, 96};
}

inline int whiteKeyBelowBlack(int key)
{
    constexpr int inOctave[] = {0, 1, 3, 4, 5};
    return inOctave[key % 5] + 7 * (key / 5);
}

inline Area bigBlackKeyArea(int key)
{
    const double middle = 16.0 * (whiteKeyBelowBlack(key) + 1);
    return {middle - 5, 0, middle + 5, 58};
}

inline std::string pictureFile(const std::string& name, int scale)
{
    return std::string(TONQUIL_TEST_PICTURE_DIR) + "/" + name
           + (scale == 1 ? std::string(".png") : "#" + std::to_string(scale) + "x.png");
}

}  // namespace Pictures::Testing
