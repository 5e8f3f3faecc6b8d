// Files written to disk and read back by readers that share no code with the writer:
// midicsv and Python's mido, both from Debian.

#include "platform/file_write.h"
#include "recording/midi_file_writer.h"
#include "recording/take_store.h"
#include "tests/recording/midi_file_test_support.h"
#include "tests/support/missing_tool.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace Dravlin {
namespace {

using namespace MidiFileTest;
using Testing::findOnPath;
using Bytes = std::vector<uint8_t>;

// Runs the program (no shell) with its standard output going to outputPath; gives the exit
// status, or -1 when it could not be started or did not exit normally.
int runTool(const std::vector<std::string>& argv, const std::filesystem::path& outputPath,
            std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    std::ifstream in(outputPath, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Expected
{
    int64_t tick;
    Bytes bytes;
};

// midicsv's line for one message.
std::string csvLine(const Expected& e)
{
    const Bytes& b = e.bytes;
    std::ostringstream line;
    line << "1, " << e.tick << ", ";
    const int channel = b[0] & 0x0F;
    switch (b[0] & 0xF0)
    {
        case 0x80: line << "Note_off_c, " << channel << ", " << int(b[1]) << ", " << int(b[2]); break;
        case 0x90: line << "Note_on_c, " << channel << ", " << int(b[1]) << ", " << int(b[2]); break;
        case 0xA0: line << "Poly_aftertouch_c, " << channel << ", " << int(b[1]) << ", " << int(b[2]); break;
        case 0xB0: line << "Control_c, " << channel << ", " << int(b[1]) << ", " << int(b[2]); break;
        case 0xC0: line << "Program_c, " << channel << ", " << int(b[1]); break;
        case 0xD0: line << "Channel_aftertouch_c, " << channel << ", " << int(b[1]); break;
        case 0xE0: line << "Pitch_bend_c, " << channel << ", " << (int(b[2]) << 7 | b[1]); break;
        default:
            line << "System_exclusive, " << b.size() - 1;
            for (size_t i = 1; i < b.size(); ++i)
                line << ", " << int(b[i]);
    }
    return line.str();
}

std::vector<std::string> csvFile(const std::vector<Expected>& messages)
{
    std::vector<std::string> lines = {"0, 0, Header, 0, 1, 480", "1, 0, Start_track"};
    for (const Expected& e : messages)
        lines.push_back(csvLine(e));
    lines.push_back("1, " + std::to_string(messages.empty() ? 0 : messages.back().tick) + ", End_track");
    lines.push_back("0, 0, End_of_file");
    return lines;
}

std::vector<std::string> midoDump(const std::vector<Expected>& messages)
{
    std::vector<std::string> lines = {"type 0 tracks 1 ticks_per_beat 480"};
    for (const Expected& e : messages)
    {
        std::string line = std::to_string(e.tick);
        for (uint8_t b : e.bytes)
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", b);
            line += hex;
        }
        lines.push_back(line);
    }
    lines.push_back(std::to_string(messages.empty() ? 0 : messages.back().tick) + " meta end_of_track");
    return lines;
}

class MidiFileReadBack : public ::testing::Test
{
protected:
    std::filesystem::path save(const std::vector<RecordedEvent>& events)
    {
        const auto path = dir.path() / "take.mid";
        EXPECT_TRUE(Platform::writeFileBytes(path.string(), TakeStore::writeMidiFile(events)));
        return path;
    }

    // midicsv's lines for the file; false when midicsv is not on PATH.
    bool readWithMidicsv(const std::filesystem::path& file, std::vector<std::string>& lines)
    {
        const std::string midicsv = findOnPath("midicsv");
        if (midicsv.empty())
            return false;
        std::string output;
        EXPECT_EQ(runTool({midicsv, file.string()}, dir.path() / "midicsv.out", output), 0);
        lines = linesOf(output);
        return true;
    }

    bool readWithMido(const std::filesystem::path& file, std::vector<std::string>& lines)
    {
        const std::string python = TONQUIL_PYTHON3;
        if (python.empty())
            return false;
        std::string output;
        const int status =
            runTool({python, TONQUIL_MIDO_DUMP, file.string()}, dir.path() / "mido.out", output);
        if (status == 77)
            return false;
        EXPECT_EQ(status, 0);
        lines = linesOf(output);
        return true;
    }

    Testing::TempFolder dir{"tonquil-midi"};
};

// A take as recorded, with everything a player produces, and what the file must hold.
struct RichTake
{
    std::vector<RecordedEvent> events;
    std::vector<Expected> messages;
};

RichTake richTake()
{
    RichTake t;
    t.events = startOfTake();
    for (const RecordedEvent& e : t.events)
        t.messages.push_back({0, e.bytes});

    Bytes longSysEx = {0xF0, 0x7D};
    for (int i = 0; i < 300; ++i)
        longSysEx.push_back(uint8_t(i % 128));
    longSysEx.push_back(0xF7);

    const struct
    {
        Bytes bytes;
        int64_t samplePos;
        double ppq;
        int64_t tick;  // -1: a repeat, not written
    } take[] = {
        {{0x90, 0x3C, 0x64}, 48000, 2.0, 960},
        {{0x91, 0x40, 0x50}, 48000, 2.0, 960},
        {{0xB0, 0x07, 0x64}, 54000, 2.25, 1080},
        {{0xB0, 0x07, 0x64}, 55000, 2.3, -1},
        {{0xB1, 0x0A, 0x20}, 60000, 2.5, 1200},
        {{0xE0, 0x00, 0x40}, 61000, 2.55, 1224},
        {{0xE0, 0x00, 0x40}, 61500, 2.56, -1},
        {{0xE0, 0x7F, 0x7F}, 62000, 2.6, 1248},
        {{0xE5, 0x00, 0x00}, 62500, 2.61, 1253},
        {{0xA0, 0x3C, 0x30}, 63000, 2.625, 1260},
        {{0xD1, 0x45}, 64000, 2.7, 1296},
        {{0xD1, 0x45}, 64500, 2.71, 1301},
        {{0xC2, 0x05}, 66000, 2.75, 1320},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, 70000, 3.0, 1440},
        {{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 72000, 3.1, 1488},
        {{0x80, 0x3C, 0x00}, 96000, 4.0, 1920},
        {{0x81, 0x40, 0x00}, 96000, 4.0, 1920},
        {longSysEx, 100000, 4.2, 2016},
        {{0xB0, 0x7B, 0x00}, 120000, 5.0, 2400},
    };
    for (const auto& e : take)
        t.events.push_back(event(e.bytes, e.samplePos, e.ppq));
    // Joined the take late but lies earlier: it goes in by its position.
    t.events.push_back(event({0x92, 0x41, 0x60}, 50000, 2.0833333333333335));

    for (const auto& e : take)
    {
        if (e.tick < 0)
            continue;
        t.messages.push_back({e.tick, e.bytes});
        if (e.samplePos == 48000 && e.bytes[0] == 0x91)
            t.messages.push_back({1000, {0x92, 0x41, 0x60}});
    }
    return t;
}

TEST_F(MidiFileReadBack, MidicsvReadsEveryMessageAtItsTick)
{
    const RichTake take = richTake();
    const auto file = save(take.events);
    std::vector<std::string> lines;
    if (!readWithMidicsv(file, lines))
        TONQUIL_MISSING_TOOL("midicsv (Debian package midicsv)");
    EXPECT_EQ(lines, csvFile(take.messages));
}

TEST_F(MidiFileReadBack, MidoReadsEveryMessageAtItsTick)
{
    const RichTake take = richTake();
    const auto file = save(take.events);
    std::vector<std::string> lines;
    if (!readWithMido(file, lines))
        TONQUIL_MISSING_TOOL("python3 with mido (Debian package python3-mido)");
    EXPECT_EQ(lines, midoDump(take.messages));
}

// Positions before the project start, running backwards, not a number and far beyond the
// reach of 32 bits: both readers accept the file and see every message.
TEST_F(MidiFileReadBack, AnyPositionsGiveAFileBothReadersAccept)
{
    constexpr int64_t max = kMidiFileMaxTick;
    std::vector<RecordedEvent> events = startOfTake();
    std::vector<Expected> messages = {{0, {0x90, 0x30, 0x40}}};
    for (const RecordedEvent& e : events)
        messages.push_back({0, e.bytes});
    events.push_back(event({0x90, 0x30, 0x40}, -1000, -1.0));
    const struct
    {
        Bytes bytes;
        double ppq;
        int64_t tick;
    } later[] = {
        {{0x90, 0x3C, 0x64}, 1.0, 480},
        {{0xE0, 0x00, 0x50}, 0.5, 480},
        {{0x80, 0x3C, 0x00}, std::numeric_limits<double>::quiet_NaN(), 480},
        {{0xB0, 0x01, 0x20}, 2.0, 960},
        {{0x80, 0x30, 0x00}, 1e12, max},
        {{0xF0, 0x7D, 0x01, 0xF7}, 3.0, max},
        {{0x90, 0x3C, 0x64}, -std::numeric_limits<double>::infinity(), max},
    };
    int64_t samplePos = 0;
    for (const auto& e : later)
    {
        events.push_back(event(e.bytes, samplePos += 100, e.ppq));
        messages.push_back({e.tick, e.bytes});
    }
    const auto file = save(events);

    std::vector<std::string> lines;
    if (readWithMidicsv(file, lines))
    {
        EXPECT_EQ(lines, csvFile(messages));
    }
    if (readWithMido(file, lines))
    {
        EXPECT_EQ(lines, midoDump(messages));
    }
}

// Messages the file cannot hold bare travel in escape packets; the reader keeps its place.
TEST_F(MidiFileReadBack, MidicsvReadsEscapedMessagesAndWhatFollows)
{
    const std::vector<RecordedEvent> events = {
        event({0xF8}, 0, 0.0),
        event({0x90, 0x3C}, 1, 0.5),
        event({0xFF, 0x2F, 0x00}, 2, 1.0),
        event({0x90, 0x3C, 0x64}, 3, 2.0),
    };
    const auto file = save(events);
    std::vector<std::string> lines;
    if (!readWithMidicsv(file, lines))
        TONQUIL_MISSING_TOOL("midicsv (Debian package midicsv)");
    EXPECT_EQ(lines, (std::vector<std::string>{"0, 0, Header, 0, 1, 480", "1, 0, Start_track",
                                               "1, 0, System_exclusive_packet, 1, 248",
                                               "1, 240, System_exclusive_packet, 2, 144, 60",
                                               "1, 480, System_exclusive_packet, 3, 255, 47, 0",
                                               "1, 960, Note_on_c, 0, 60, 100", "1, 960, End_track",
                                               "0, 0, End_of_file"}));
}

TEST_F(MidiFileReadBack, MidicsvReadsALongTake)
{
    std::vector<RecordedEvent> events = startOfTake();
    std::vector<Expected> messages;
    for (const RecordedEvent& e : events)
        messages.push_back({0, e.bytes});
    for (int i = 1; i <= 20000; ++i)
    {
        const Bytes note = {uint8_t(i % 2 ? 0x90 | (i % 16) : 0x80 | (i % 16)), uint8_t(i % 128),
                            uint8_t(1 + i % 127)};
        events.push_back(event(note, 100 * i, i * 7 / 480.0));
        messages.push_back({7 * i, note});
    }
    const auto file = save(events);
    std::vector<std::string> lines;
    if (!readWithMidicsv(file, lines))
        TONQUIL_MISSING_TOOL("midicsv (Debian package midicsv)");
    EXPECT_EQ(lines, csvFile(messages));
}

}  // namespace
}  // namespace Dravlin
