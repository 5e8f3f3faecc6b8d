#include "editor/keyboard_keys.h"

namespace Dravlin {

namespace {

constexpr float kWhiteKeyPitch = 17;
constexpr float kBlackKeyShift = 11;

bool isPitchClass(int32_t pitchClass)
{
    return pitchClass >= 0 && pitchClass <= 11;
}

}  // namespace

char naturalLetterOfPitchClass(int32_t pitchClass)
{
    static constexpr char kLetters[] = {'C', 'C', 'D', 'D', 'E', 'F', 'F', 'G', 'G', 'A', 'A', 'B'};
    return isPitchClass(pitchClass) ? kLetters[pitchClass] : '?';
}

bool isBlackKeyPitchClass(int32_t pitchClass)
{
    switch (pitchClass)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10: return true;
        default: return false;
    }
}

int32_t whiteKeyIndexOfLetter(char letter)
{
    switch (letter)
    {
        case 'C': return 0;
        case 'D': return 1;
        case 'E': return 2;
        case 'F': return 3;
        case 'G': return 4;
        case 'A': return 5;
        case 'B': return 6;
        default: return -1;
    }
}

int32_t blackKeyIndexOfLetter(char letter)
{
    switch (letter)
    {
        case 'C': return 0;
        case 'D': return 1;
        case 'F': return 2;
        case 'G': return 3;
        case 'A': return 4;
        default: return -1;
    }
}

float keyOffsetOfPitchClass(int32_t pitchClass)
{
    if (!isPitchClass(pitchClass))
        return 0;
    const float white =
        kWhiteKeyPitch * static_cast<float>(whiteKeyIndexOfLetter(naturalLetterOfPitchClass(pitchClass)));
    return isBlackKeyPitchClass(pitchClass) ? white + kBlackKeyShift : white;
}

}  // namespace Dravlin
