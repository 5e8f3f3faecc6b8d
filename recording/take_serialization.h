#pragma once

#include "recording/take.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Dravlin {

// Byte forms of takes and take-list rows inside processor-controller messages: raw
// little-endian records without header or version.

constexpr size_t kSummaryRowSize = 24;
constexpr size_t kTakeHeaderSize = 16;
constexpr size_t kEventRecordSize = 28;  // an event record without message bytes

std::vector<uint8_t> serializeTake(const Take& take);
// The same bytes written piece by piece: the header with the number of events that will
// follow, then one record per event.
void appendTakeHeader(const Take& take, uint32_t eventCount, std::vector<uint8_t>& out);
void appendEventRecord(const RecordedEvent& event, std::vector<uint8_t>& out);
// Trusts nothing in the payload: never reads past `size`, never reserves more events than
// the remaining bytes can describe. A short or damaged payload gives fewer, zero-filled or
// byte-less events.
Take deserializeTake(const uint8_t* data, size_t size);

std::vector<uint8_t> serializeSummaries(const std::vector<TakeSummary>& rows);
// The same bytes in place of what `out` held, in its storage: no allocation once it has
// room for the rows.
void serializeSummaries(const std::vector<TakeSummary>& rows, std::vector<uint8_t>& out);
// Whole rows only; a remainder of fewer than kSummaryRowSize bytes is ignored. Reuses the
// vector's storage, so a caller that keeps it allocates only when the rows grow.
void deserializeSummaries(const uint8_t* data, size_t size, std::vector<TakeSummary>& rows);

// Bounded reads: when the field fits before `size` it is read and `pos` advances;
// otherwise the result is 0 and `pos` stays.
uint32_t readTakeUInt32(const uint8_t* data, size_t size, size_t& pos);
float readTakeFloat(const uint8_t* data, size_t size, size_t& pos);
double readTakeDouble(const uint8_t* data, size_t size, size_t& pos);
int64_t readTakeInt64(const uint8_t* data, size_t size, size_t& pos);

}  // namespace Dravlin
