#pragma once

#include "recording/recorded_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Dravlin::MidiFileTest {

inline RecordedEvent event(std::vector<uint8_t> bytes, int64_t samplePos, double ppq)
{
    return RecordedEvent{std::move(bytes), samplePos, 120.0, ppq};
}

// What every take opens with: the program change and the pitch-bend range messages.
inline std::vector<RecordedEvent> startOfTake()
{
    std::vector<RecordedEvent> events;
    for (const auto& bytes : std::vector<std::vector<uint8_t>>{{0xC0, 0x00},
                                                               {0xB0, 0x65, 0x00},
                                                               {0xB0, 0x64, 0x00},
                                                               {0xB0, 0x06, 0x30},
                                                               {0xB0, 0x26, 0x00},
                                                               {0xB0, 0x65, 0x7F},
                                                               {0xB0, 0x64, 0x7F}})
        events.push_back(event(bytes, 0, 0.0));
    return events;
}

enum class Form
{
    Channel,
    SysEx,
    Escape
};

// One track event as a reader of the file sees it. `message` holds the message's own
// bytes: F0 and the rest for a system-exclusive message, the carried bytes of an escape.
struct FileEvent
{
    uint32_t delta = 0;
    int64_t tick = 0;
    Form form = Form::Channel;
    std::vector<uint8_t> message;
};

// Reads a format 0 file strictly: the exact header, one track whose length matches, delta-
// times of at most four bytes, complete channel messages without running status, and the
// end of track last. The end of track is not among the events returned.
inline ::testing::AssertionResult parseMidiFile(const std::vector<uint8_t>& file,
                                                std::vector<FileEvent>& events)
{
    events.clear();
    const std::vector<uint8_t> header = {0x4D, 0x54, 0x68, 0x64, 0,    0,    0,    6,    0,
                                         0,    0,    1,    0x01, 0xE0, 0x4D, 0x54, 0x72, 0x6B};
    if (file.size() < 22 || !std::equal(header.begin(), header.end(), file.begin()))
        return ::testing::AssertionFailure() << "bad header";
    const uint32_t length =
        (uint32_t(file[18]) << 24) | (uint32_t(file[19]) << 16) | (uint32_t(file[20]) << 8) | file[21];
    if (length != file.size() - 22)
        return ::testing::AssertionFailure()
               << "track length " << length << " for " << file.size() - 22 << " bytes";

    size_t p = 22;
    const auto readVarLen = [&](uint32_t& value, size_t maxBytes) {
        value = 0;
        for (size_t n = 0; n < maxBytes && p < file.size(); ++n)
        {
            const uint8_t b = file[p++];
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    };
    int64_t tick = 0;
    while (p < file.size())
    {
        FileEvent e;
        if (!readVarLen(e.delta, 4))
            return ::testing::AssertionFailure() << "delta-time longer than four bytes at " << p;
        tick += e.delta;
        e.tick = tick;
        if (p >= file.size())
            return ::testing::AssertionFailure() << "no message after delta-time";
        const uint8_t status = file[p++];
        if (status == 0xFF)
        {
            uint32_t size = 0;
            if (p + 1 > file.size() || file[p] != 0x2F || (++p, !readVarLen(size, 4)) || size != 0)
                return ::testing::AssertionFailure() << "meta event other than end of track";
            if (p != file.size())
                return ::testing::AssertionFailure() << "bytes after the end of track";
            return ::testing::AssertionSuccess();
        }
        if (status == 0xF0 || status == 0xF7)
        {
            uint32_t size = 0;
            if (!readVarLen(size, 4) || size > file.size() - p)
                return ::testing::AssertionFailure() << "bad system-exclusive length";
            e.form = status == 0xF0 ? Form::SysEx : Form::Escape;
            if (status == 0xF0)
                e.message.push_back(0xF0);
            e.message.insert(e.message.end(), file.begin() + long(p), file.begin() + long(p + size));
            p += size;
        }
        else if (status >= 0x80 && status < 0xF0)
        {
            const uint8_t kind = status & 0xF0;
            const size_t size = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
            if (p + size - 1 > file.size())
                return ::testing::AssertionFailure() << "cut-off channel message";
            e.message.assign(file.begin() + long(p - 1), file.begin() + long(p - 1 + size));
            for (size_t i = 1; i < size; ++i)
                if (e.message[i] & 0x80)
                    return ::testing::AssertionFailure() << "data byte with bit 7 set";
            p += size - 1;
        }
        else
        {
            return ::testing::AssertionFailure() << "status byte " << int(status) << " at " << p - 1;
        }
        events.push_back(std::move(e));
    }
    return ::testing::AssertionFailure() << "no end of track";
}

}  // namespace Dravlin::MidiFileTest
