#include "analysis/scale_table.h"

namespace Dravlin {

const std::vector<ScaleTableEntry> kScaleTable = {
    {"Major (Ionian)", {0, 2, 4, 5, 7, 9, 11}, 0, 0},
    {"Dorian", {0, 2, 3, 5, 7, 9, 10}, 1, 2},
    {"Phrygian", {0, 1, 3, 5, 7, 8, 10}, 1, 4},
    {"Lydian", {0, 2, 4, 6, 7, 9, 11}, 1, 5},
    {"Mixolydian", {0, 2, 4, 5, 7, 9, 10}, 1, 3},
    {"Minor (Aeolian)", {0, 2, 3, 5, 7, 8, 10}, 0, 1},
    {"Locrian", {0, 1, 3, 5, 6, 8, 10}, 1, 6},
    {"Major Pentatonic", {0, 2, 4, 7, 9}, 0, 8},
    {"Minor Pentatonic", {0, 3, 5, 7, 10}, 0, 7},
    {"Minor (Natural)", {0, 2, 3, 5, 7, 8, 10}, 0, 300},
    {"Minor (Harmonic)", {0, 2, 3, 5, 7, 8, 11}, 0, 300},
    {"Minor (Melodic)", {0, 2, 3, 5, 7, 9, 11}, 0, 300},
    {"Aeolian Dominant", {0, 2, 4, 5, 7, 8, 10}, 1, 500},
    {"Phrygian Dominant", {0, 1, 4, 5, 7, 8, 10}, 1, 500},
    {"Super Locrian", {0, 1, 3, 4, 6, 8, 10}, 1, 500},
    {"Lydian #2", {0, 3, 4, 6, 7, 9, 11}, 1, 500},
    {"Ionian #5", {0, 2, 4, 5, 8, 9, 11}, 1, 500},
    {"Dorian #4", {0, 2, 3, 6, 7, 9, 10}, 1, 500},
    {"Locrian natural 6", {0, 1, 3, 5, 6, 9, 10}, 1, 500},
    {"Blues Scale", {0, 3, 5, 6, 7, 10}, 0, 500},
    {"Whole Tone", {0, 2, 4, 6, 8, 10}, 0, 500},
    {"Half-Whole Diminished", {0, 1, 3, 4, 6, 7, 9, 10}, 0, 500},
    {"Whole-Half Diminished", {0, 2, 3, 5, 6, 8, 9, 11}, 0, 500},
    {"Hungarian Minor", {0, 2, 3, 6, 7, 8, 11}, 0, 500},
    {"Double Harmonic Major", {0, 1, 4, 5, 7, 8, 11}, 0, 500},
    {"Enigmatic", {0, 1, 4, 6, 8, 10, 11}, 0, 500},
    {"Chromatic", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, 999},
};

}  // namespace Dravlin
