#include "recording/midi_file_writer.h"

#include "recording/take_store.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Dravlin {

void writeUInt32BE(uint32_t value, std::vector<uint8_t>& out)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

void writeUInt16BE(uint16_t value, std::vector<uint8_t>& out)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

namespace {

constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEscape = 0xF7;

// Larger than any byte, so the first value of every controller and channel is written.
constexpr uint16_t kNothingWritten = 0xFFFF;

// Nearest tick to ppq x 480, halves to the even neighbour, clamped into 0..kMidiFileMaxTick.
// Clamping in floating point first keeps the conversion to int32 defined for any ppq,
// infinities included; NaN, which compares false, gives 0.
int32_t nearestTick(double ppq)
{
    const double exact = ppq * kMidiFileTicksPerQuarter;
    if (!(exact > 0.0))
        return 0;
    if (exact >= kMidiFileMaxTick)
        return kMidiFileMaxTick;
    // Rounded by hand, as the host may have left the FPU in another rounding mode. exact is
    // positive here, so truncation is the floor. Bitwise operators keep the rounding free of
    // branches, which the random fractions of played positions would mispredict.
    const auto whole = static_cast<int32_t>(exact);
    const double fraction = exact - whole;
    const bool up = (fraction > 0.5) | ((fraction == 0.5) & ((whole & 1) != 0));
    return whole + static_cast<int32_t>(up);
}

// A status byte of 80..EF followed by exactly its data bytes, each below 80.
bool isCompleteChannelMessage(const EventBytes& bytes)
{
    const uint8_t status = bytes[0];
    if (status < 0x80 || status >= 0xF0)
        return false;
    const uint8_t kind = status & 0xF0;
    const size_t length = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    if (bytes.size() != length)
        return false;
    return std::none_of(bytes.begin() + 1, bytes.end(), [](uint8_t b) { return (b & 0x80) != 0; });
}

void writeMessage(const EventBytes& bytes, std::vector<uint8_t>& out)
{
    if (bytes[0] == kSysEx)
    {
        out.push_back(kSysEx);
        TakeStore::writeVarLen(static_cast<uint32_t>(bytes.size() - 1), out);
        out.insert(out.end(), bytes.begin() + 1, bytes.end());
    }
    else if (isCompleteChannelMessage(bytes))
    {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    else
    {
        // Anything else written as it stands would break the reading of every event after it
        // (FF starts a meta event, a short message steals the next delta-time). The escape
        // form carries any bytes with their length.
        out.push_back(kEscape);
        TakeStore::writeVarLen(static_cast<uint32_t>(bytes.size()), out);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

}  // namespace

void TakeStore::writeVarLen(uint32_t value, std::vector<uint8_t>& out)
{
    uint8_t group[5];
    size_t first = 4;
    group[4] = static_cast<uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0)
        group[--first] = static_cast<uint8_t>((value & 0x7F) | 0x80);
    out.insert(out.end(), group + first, group + 5);
}

namespace {

// The events in file order, through pointers: copying every event only to sort them would
// cost far more than writing the file.
template <typename Events>
std::vector<const RecordedEvent*> fileOrder(const Events& events, size_t& estimate)
{
    std::vector<const RecordedEvent*> order;
    order.reserve(events.size());
    estimate = 26;
    for (const RecordedEvent& event : events)
    {
        order.push_back(&event);
        estimate += event.bytes.size() + 6;
    }
    // Stable, so equal positions keep their recorded order.
    const auto earlier = [](const RecordedEvent* a, const RecordedEvent* b) {
        return a->samplePos < b->samplePos;
    };
    if (!std::is_sorted(order.begin(), order.end(), earlier))
        std::stable_sort(order.begin(), order.end(), earlier);
    return order;
}

std::vector<uint8_t> writeInOrder(const std::vector<const RecordedEvent*>& order, size_t estimate)
{
    std::vector<uint8_t> out;
    out.reserve(estimate);
    out.insert(out.end(), {'M', 'T', 'h', 'd'});
    writeUInt32BE(6, out);
    writeUInt16BE(0, out);
    writeUInt16BE(1, out);
    writeUInt16BE(static_cast<uint16_t>(kMidiFileTicksPerQuarter), out);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    const size_t lengthAt = out.size();
    writeUInt32BE(0, out);
    const size_t trackStart = out.size();

    std::array<uint16_t, 16> lastBend;
    lastBend.fill(kNothingWritten);
    std::array<uint16_t, 16 * 128> lastCC;
    lastCC.fill(kNothingWritten);
    int32_t previousTick = 0;

    for (const RecordedEvent* event : order)
    {
        const EventBytes& bytes = event->bytes;
        if (bytes.empty())
            continue;
        const uint8_t status = bytes[0];
        if ((status & 0xF0) == 0xE0 && bytes.size() >= 3)
        {
            const auto value = static_cast<uint16_t>((bytes[2] << 7) | bytes[1]);
            uint16_t& last = lastBend[status & 0x0F];
            if (value == last)
                continue;
            last = value;
        }
        else if ((status & 0xF0) == 0xB0 && bytes.size() >= 3 && bytes[1] < 128)
        {
            uint16_t& last = lastCC[static_cast<size_t>(status & 0x0F) * 128 + bytes[1]];
            if (bytes[2] == last)
                continue;
            last = bytes[2];
        }

        // A message whose position runs backwards, or lies before the project start, goes
        // at the tick already reached: nothing is dropped and delta-times stay non-negative.
        const int32_t tick = std::max(previousTick, nearestTick(event->ppq));
        TakeStore::writeVarLen(static_cast<uint32_t>(tick - previousTick), out);
        previousTick = tick;
        writeMessage(bytes, out);
    }

    out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});

    const auto length = static_cast<uint32_t>(out.size() - trackStart);
    for (size_t i = 0; i < 4; ++i)
        out[lengthAt + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return out;
}

}  // namespace

std::vector<uint8_t> TakeStore::writeMidiFile(const TakeEvents& events)
{
    size_t estimate = 0;
    const auto order = fileOrder(events, estimate);
    return writeInOrder(order, estimate);
}

std::vector<uint8_t> TakeStore::writeMidiFile(const std::vector<RecordedEvent>& events)
{
    size_t estimate = 0;
    const auto order = fileOrder(events, estimate);
    return writeInOrder(order, estimate);
}

std::vector<uint8_t> TakeStore::exportMidi(int32_t index) const
{
    return writeMidiFile(take(index).events);
}

}  // namespace Dravlin
