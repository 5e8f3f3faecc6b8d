#pragma once

#include <cstdint>
#include <vector>

namespace Dravlin {

// Division of every file written: ticks per quarter note.
constexpr int32_t kMidiFileTicksPerQuarter = 480;

// The latest tick a message is placed at. Ticks stay within 0..kMidiFileMaxTick and never
// decrease, so every delta-time fits the four bytes the file format allows.
constexpr int32_t kMidiFileMaxTick = 0x0FFFFFFF;

// Append the value most significant byte first.
void writeUInt32BE(uint32_t value, std::vector<uint8_t>& out);
void writeUInt16BE(uint16_t value, std::vector<uint8_t>& out);

}  // namespace Dravlin
