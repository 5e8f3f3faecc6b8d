/*
 * Sends the processor the messages a controller would send, then checks what reaches the recording
 * peer or lands on disk. Most tests first record a short take; its start time is the key that
 * later requests and saves use to name it. The return value does not tell success: sendTo gives
 * kResultFalse even when a response was sent or a file written, so the tests look at the peer and
 * the folder instead.
 */
#include "tests/processor/processor_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ProcessorMessages : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        // Process id and test name together keep tests that run in parallel processes out of each
        // other's folders.
        dir = fs::temp_directory_path()
              / ("tonquil-messages-" + std::to_string(::getpid()) + "-"
                 + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        ProcessorFixture::TearDown();
    }

    // Records one note in a single block and returns the start time from the first summary row.
    // The take holds 9 events: the seven opening messages, the note on and the note off. If no
    // summary arrived, at(0) throws.
    int64_t recordOneTake()
    {
        block.setPlaying(true);
        block.inputEvents().add(makeNoteOn(0, 60, 1.0f)).add(makeNoteOff(480, 60, 0.0f));
        process();
        return lastSummaries().at(0).startTime;
    }

    // Binary mode keeps the bytes as stored. A file that can't be opened reads as empty, so
    // comparing with a real MIDI file then fails.
    static Bytes readFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(ProcessorMessages, NotifyWithoutAMessage)
{
    EXPECT_EQ(processor->notify(nullptr), kInvalidArgument);
    EXPECT_EQ(peer.count(), 0u);
}

TEST_F(ProcessorMessages, RecRequestAnswersWithTheTake)
{
    const int64_t start = recordOneTake();
    // Drops the updates sent while recording, so that the counts below cover only what the request
    // causes.
    peer.clear();
    EXPECT_EQ(MessageBuilder(host, kMsgRecRequest).setInt(kAttrStartTime, start).sendTo(*processor),
              kResultFalse);
    ASSERT_EQ(peer.count(kMsgRecResponse), 1u);
    const auto response = peer.last(kMsgRecResponse);
    const auto& payload = response->binaries.at(kAttrResponseData);
    const Take take = deserializeTake(payload.data(), payload.size());
    EXPECT_EQ(take.startTime, start);
    EXPECT_EQ(take.events.size(), 9u);
    // Serializing the decoded take again must give the same bytes, so nothing in the payload is
    // lost on the way through Take.
    EXPECT_EQ(serializeTake(take), payload);
}

TEST_F(ProcessorMessages, LongTakesComeBackWhole)
{
    // Longer than what a reader takes in one hold of the store.
    block.setPlaying(true);
    for (int b = 0; b < 100; ++b)
    {
        for (int i = 0; i < 25; ++i)
            block.inputEvents().add(makePolyPressure(i * 10, static_cast<int16>(i), (b % 100) / 100.0f));
        process();
        block.nextBlock();
    }
    const auto all = takes();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].events.size(), 7u + 2500u);
    // Pitches run 0 to 24 in each block: event 7 has 0, event 31 has 24 and event 32 starts again
    // at 0. A single lost or doubled event shifts everything after it.
    for (size_t i = 7; i < all[0].events.size(); ++i)
        ASSERT_EQ(all[0].events[i].bytes[1], (i - 7) % 25) << i;

    const fs::path file = dir / "long.mid";
    MessageBuilder(host, kMsgSummarySave)
        .setInt(kAttrStartTime, all[0].startTime)
        .setBinaryText(kAttrFileLocation, file.string())
        .sendTo(*processor);
    EXPECT_EQ(readFile(file), TakeStore::writeMidiFile(all[0].events));
}

TEST_F(ProcessorMessages, RequestsThatGetNoAnswer)
{
    const int64_t start = recordOneTake();
    peer.clear();
    // Unknown start time, missing or wrongly typed attribute, other ids.
    EXPECT_EQ(MessageBuilder(host, kMsgRecRequest).setInt(kAttrStartTime, start + 1).sendTo(*processor),
              kResultFalse);
    EXPECT_EQ(MessageBuilder(host, kMsgRecRequest).sendTo(*processor), kResultFalse);
    EXPECT_EQ(MessageBuilder(host, kMsgRecRequest).setFloat(kAttrStartTime, 1.0).sendTo(*processor),
              kResultFalse);
    EXPECT_EQ(MessageBuilder(host, "rec-requests").setInt(kAttrStartTime, start).sendTo(*processor),
              kResultFalse);
    EXPECT_EQ(MessageBuilder(host, kMsgRecResponse).setInt(kAttrStartTime, start).sendTo(*processor),
              kResultFalse);
    // Counts messages of every id, so a reply under another id would fail here too.
    EXPECT_EQ(peer.count(), 0u);
}

// With one take recorded, slots remain whose start time is still 0, so a request for 0 matches one
// and is answered with 16 zero bytes rather than with silence.
TEST_F(ProcessorMessages, RequestForStartTimeZeroFindsAnEmptySlot)
{
    recordOneTake();
    peer.clear();
    MessageBuilder(host, kMsgRecRequest).setInt(kAttrStartTime, 0).sendTo(*processor);
    ASSERT_EQ(peer.count(kMsgRecResponse), 1u);
    EXPECT_EQ(peer.last(kMsgRecResponse)->binaries.at(kAttrResponseData), Bytes(16, 0));
}

TEST_F(ProcessorMessages, SummaryUpdateWithoutTakesIsEmpty)
{
    block.inputParameterChanges().addPoint(kParamMainMode, 0, 0.0);
    process();
    ASSERT_EQ(peer.count(kMsgSummaryUpdate), 1u);
    // The attribute must be present with no bytes in it; at() would throw if it were left out.
    EXPECT_TRUE(peer.last(kMsgSummaryUpdate)->binaries.at(kAttrSummaryData).empty());
}

TEST_F(ProcessorMessages, SummarySaveWritesTheFileBeforeReturning)
{
    const int64_t start = recordOneTake();
    const fs::path file = dir / "take \xC3\xA9.mid";  // a UTF-8 path
    EXPECT_EQ(MessageBuilder(host, kMsgSummarySave)
                  .setInt(kAttrStartTime, start)
                  .setBinaryText(kAttrFileLocation, file.string())
                  .sendTo(*processor),
              kResultFalse);
    const auto take = requestTake(start);
    ASSERT_TRUE(take);
    // The file is read straight after sendTo with no waiting, so the save has to finish inside the
    // call.
    EXPECT_EQ(readFile(file), TakeStore::writeMidiFile(take->events));
}

TEST_F(ProcessorMessages, SummarySavesThatWriteNothing)
{
    const int64_t start = recordOneTake();
    const fs::path file = dir / "out.mid";
    struct Case
    {
        const char* name;
        bool withTime;
        bool withPath;
        int64_t time;
        fs::path path;
    };
    const Case cases[] = {
        {"no file-location", true, false, start, file},
        {"no start time", false, true, start, file},
        {"unknown start time", true, true, start + 1, file},
        {"folder that does not exist", true, true, start, dir / "missing" / "out.mid"},
    };
    for (const Case& c : cases)
    {
        // A new message for each case, so that no attribute carries over from the one before.
        MessageBuilder message(host, kMsgSummarySave);
        if (c.withTime)
            message.setInt(kAttrStartTime, c.time);
        if (c.withPath)
            message.setBinaryText(kAttrFileLocation, c.path.string());
        EXPECT_EQ(message.sendTo(*processor), kResultFalse) << c.name;
        EXPECT_FALSE(fs::exists(c.path)) << c.name;
    }
    // Also catches a file written under another name, or the missing folder being created.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ProcessorMessages, TextMessagesGoToTheBase)
{
    // Without attributes the base would read through a null list.
    class BareMessage : public IMessage
    {
    public:
        const char* PLUGIN_API getMessageID() override { return "TextMessage"; }
        void PLUGIN_API setMessageID(const char*) override {}
        IAttributeList* PLUGIN_API getAttributes() override { return nullptr; }
        tresult PLUGIN_API queryInterface(const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
        // The object lives on the stack, so the count is fixed and release deletes nothing.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    } bare;
    EXPECT_EQ(processor->notify(&bare), kResultFalse);

    // This message does have an attribute list, but no text was set in it, and the result is the
    // same.
    EXPECT_EQ(MessageBuilder(host, "TextMessage").sendTo(*processor), kResultFalse);
}

}  // namespace
}  // namespace Dravlin::Testing
