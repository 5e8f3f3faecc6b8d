#include "analysis/chord_table.h"

namespace Dravlin {

const std::vector<ChordTableEntry> kChordTable = {
    {1, {0, 2, 4, 7, 9, 10}, 100},  // 13th
    {2, {0, 2, 5, 7, 10}, 90},      // 11th
    {3, {0, 2, 4, 7, 11}, 80},      // Major 9
    {4, {0, 2, 3, 7, 10}, 80},      // Minor 9
    {5, {0, 2, 4, 7, 10}, 75},      // 9th
    {6, {0, 4, 7, 11}, 60},         // Major 7
    {7, {0, 3, 7, 10}, 60},         // Minor 7
    {8, {0, 4, 7, 10}, 55},         // Dominant 7
    {9, {0, 4, 7, 9}, 40},          // Major 6
    {10, {0, 3, 7, 9}, 40},         // Minor 6
    {11, {0, 4, 7}, 30},            // Major
    {12, {0, 3, 7}, 30},            // Minor
    {13, {0, 3, 6}, 28},            // Diminished
    {14, {0, 4, 8}, 28},            // Augmented
    {15, {0, 2, 7}, 20},            // Sus2
    {16, {0, 5, 7}, 20},            // Sus4
    {17, {0, 3, 6, 10}, 15},        // Min7b5
    {18, {0, 7}, 10},               // Fifth
};

}  // namespace Dravlin
