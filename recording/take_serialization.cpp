#include "recording/take_serialization.h"

#include <algorithm>
#include <cstring>

namespace Dravlin {

namespace {

uint8_t* writeLE(uint8_t* at, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        *at++ = static_cast<uint8_t>(value >> (8 * i));
    return at;
}

void appendLE(std::vector<uint8_t>& out, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

template <typename T>
uint64_t bitsOf(T value)
{
    static_assert(sizeof(T) <= sizeof(uint64_t));
    if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return bits;
    }
    else
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        return bits;
    }
}

bool fits(size_t size, size_t pos, size_t width)
{
    return pos <= size && width <= size - pos;
}

uint64_t readLE(const uint8_t* data, size_t size, size_t& pos, size_t width)
{
    if (!data || !fits(size, pos, width))
        return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(data[pos + i]) << (8 * i);
    pos += width;
    return value;
}

}  // namespace

uint32_t readTakeUInt32(const uint8_t* data, size_t size, size_t& pos)
{
    return static_cast<uint32_t>(readLE(data, size, pos, 4));
}

float readTakeFloat(const uint8_t* data, size_t size, size_t& pos)
{
    const auto bits = static_cast<uint32_t>(readLE(data, size, pos, 4));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double readTakeDouble(const uint8_t* data, size_t size, size_t& pos)
{
    const uint64_t bits = readLE(data, size, pos, 8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

int64_t readTakeInt64(const uint8_t* data, size_t size, size_t& pos)
{
    return static_cast<int64_t>(readLE(data, size, pos, 8));
}

std::vector<uint8_t> serializeTake(const Take& take)
{
    size_t total = kTakeHeaderSize;
    for (const auto& event : take.events)
        total += kEventRecordSize + event.bytes.size();

    std::vector<uint8_t> out;
    out.reserve(total);
    appendTakeHeader(take, static_cast<uint32_t>(take.events.size()), out);
    for (const auto& event : take.events)
        appendEventRecord(event, out);
    return out;
}

void appendTakeHeader(const Take& take, uint32_t eventCount, std::vector<uint8_t>& out)
{
    appendLE(out, static_cast<uint64_t>(take.startTime), 8);
    appendLE(out, bitsOf(take.sampleRate), 4);
    appendLE(out, eventCount, 4);
}

void appendEventRecord(const RecordedEvent& event, std::vector<uint8_t>& out)
{
    appendLE(out, static_cast<uint64_t>(event.samplePos), 8);
    appendLE(out, bitsOf(event.tempo), 8);
    appendLE(out, bitsOf(event.ppq), 8);
    appendLE(out, static_cast<uint32_t>(event.bytes.size()), 4);
    out.insert(out.end(), event.bytes.begin(), event.bytes.end());
}

Take deserializeTake(const uint8_t* data, size_t size)
{
    if (!data)
        size = 0;
    Take take;
    size_t pos = 0;
    take.startTime = readTakeInt64(data, size, pos);
    take.sampleRate = readTakeFloat(data, size, pos);
    size_t count = readTakeUInt32(data, size, pos);
    count = std::min(count, (size - pos) / kEventRecordSize);
    take.events.reserve(count);

    for (size_t i = 0; i < count; ++i)
    {
        RecordedEvent event;
        event.samplePos = readTakeInt64(data, size, pos);
        event.tempo = readTakeDouble(data, size, pos);
        event.ppq = readTakeDouble(data, size, pos);
        const size_t before = pos;
        const size_t byteCount = readTakeUInt32(data, size, pos);
        if (pos != before && byteCount != 0 && fits(size, pos, byteCount))
        {
            event.bytes.assign(data + pos, data + pos + byteCount);
            pos += byteCount;
        }
        take.events.push_back(std::move(event));
    }
    return take;
}

std::vector<uint8_t> serializeSummaries(const std::vector<TakeSummary>& rows)
{
    std::vector<uint8_t> out;
    out.reserve(rows.size() * kSummaryRowSize);
    serializeSummaries(rows, out);
    return out;
}

void serializeSummaries(const std::vector<TakeSummary>& rows, std::vector<uint8_t>& out)
{
    // Written in place rather than byte by byte onto the end: the audio thread does this
    // after every block that changed the held notes.
    out.resize(rows.size() * kSummaryRowSize);
    uint8_t* at = out.data();
    for (const auto& row : rows)
    {
        at = writeLE(at, static_cast<uint64_t>(row.startTime), 8);
        at = writeLE(at, static_cast<uint64_t>(row.eventCount), 8);
        at = writeLE(at, bitsOf(row.seconds), 8);
    }
}

void deserializeSummaries(const uint8_t* data, size_t size, std::vector<TakeSummary>& rows)
{
    const size_t count = data ? size / kSummaryRowSize : 0;
    rows.resize(count);
    size_t pos = 0;
    for (TakeSummary& row : rows)
    {
        row.startTime = readTakeInt64(data, size, pos);
        row.eventCount = readTakeInt64(data, size, pos);
        row.seconds = readTakeDouble(data, size, pos);
    }
}

}  // namespace Dravlin
