// The audio thread records a steady stream into takes long enough to need storage many
// times over, and jumps back so that takes drop out of the store, while other threads keep
// asking for the takes and saving them, or hold the store for long: nothing may be lost,
// reordered or raced (run under ThreadSanitizer), the audio thread never waits, and nothing
// may leak however the processor is let go (AddressSanitizer).

#include "tests/processor/processor_fixture.h"
#include "tests/processor/processor_test_access.h"
#include "tests/support/null_peer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long a test waits for another thread before it fails: far longer than anything here
// takes, under the sanitizers too, so that only a thread that is stuck runs into it.
constexpr auto kPatience = std::chrono::seconds(60);

// Looks again and again until the condition holds; otherwise fails the test, saying what did not
// happen, once kPatience has passed.
template <typename Condition>
bool waitUntil(Condition&& condition, const char* what)
{
    const auto until = Clock::now() + kPatience;
    while (!condition())
    {
        if (Clock::now() >= until)
        {
            ADD_FAILURE() << what << " within " << kPatience.count() << " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

constexpr int kBlockFrames = 64;
constexpr size_t kEventsPerBlock = 9;

// Global block g, at position p in its take: a mapping point for controller 7 with value
// g mod 128 at the block's start, then four notes, each on and off, pitches from g.
void fillBlock(ProcessDataBuilder& block, int g, int64_t position)
{
    block.nextBlock().setProjectTimeSamples(position);
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 7, 0, (g % 128) / 127.0);
    for (int k = 0; k < 4; ++k)
    {
        const auto pitch = static_cast<int16>((g * 4 + k) % 128);
        block.inputEvents().add(makeNoteOn(k * 8, pitch, 1.0f, 0, g * 4 + k));
        block.inputEvents().add(makeNoteOff(k * 8 + 4, pitch, 0.0f, 0, g * 4 + k));
    }
}

// Event j of a block as fillBlock records it, g taken modulo 128.
std::pair<std::vector<uint8_t>, int64_t> blockEvent(int g, int64_t position, size_t j)
{
    if (j == 0)
        return {{0xB0, 7, static_cast<uint8_t>(g % 128)}, position};
    const int k = static_cast<int>(j - 1) / 2;
    const auto pitch = static_cast<uint8_t>((g * 4 + k) % 128);
    const bool on = (j - 1) % 2 == 0;
    return {{static_cast<uint8_t>(on ? 0x90 : 0x80), pitch, static_cast<uint8_t>(on ? 127 : 0)},
            position + k * 8 + (on ? 0 : 4)};
}

// A take as some thread saw it: the start-of-take messages, then whole blocks in order and
// perhaps the first events of one more. firstBlock < 0 takes the first block from the take.
::testing::AssertionResult holdsBlocksInOrder(const Take& take, int firstBlock = -1, size_t blocks = 0)
{
    const auto& opening = startOfTakeBytes();
    if (take.events.size() < opening.size() + 1)
        return ::testing::AssertionFailure() << "only " << take.events.size() << " events";
    for (size_t i = 0; i < opening.size(); ++i)
        if (take.events[i].bytes != opening[i] || take.events[i].samplePos != 0)
            return ::testing::AssertionFailure() << "start-of-take message " << i;
    const int g0 = firstBlock >= 0 ? firstBlock : take.events[opening.size()].bytes[2];
    for (size_t i = opening.size(); i < take.events.size(); ++i)
    {
        const size_t n = i - opening.size();
        const int g = g0 + static_cast<int>(n / kEventsPerBlock);
        const auto expected = blockEvent(g, static_cast<int64_t>(g - g0) * kBlockFrames, n % kEventsPerBlock);
        if (take.events[i].bytes != expected.first || take.events[i].samplePos != expected.second)
            return ::testing::AssertionFailure() << "event " << i << " of " << take.events.size();
    }
    if (blocks != 0 && take.events.size() != opening.size() + blocks * kEventsPerBlock)
        return ::testing::AssertionFailure() << take.events.size() << " events, not " << blocks << " blocks";
    return ::testing::AssertionSuccess();
}

// Stands in for the controller: keeps the start times of the newest and the oldest take
// from each "rec-summary-update", and checks every "rec-response" as it arrives.
class CheckingPeer : public IConnectionPoint
{
public:
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        const void* data = nullptr;
        uint32 size = 0;
        if (!message || !message->getAttributes())
            return kResultOk;
        if (std::strcmp(message->getMessageID(), kMsgSummaryUpdate) == 0
            && message->getAttributes()->getBinary(kAttrSummaryData, data, size) == kResultOk
            && size >= kSummaryRowSize)
        {
            const auto* bytes = static_cast<const uint8_t*>(data);
            size_t pos = 0;
            newest.store(readTakeInt64(bytes, size, pos));
            pos = size - size % kSummaryRowSize - kSummaryRowSize;
            oldest.store(readTakeInt64(bytes, size, pos));
        }
        else if (std::strcmp(message->getMessageID(), kMsgRecResponse) == 0
                 && message->getAttributes()->getBinary(kAttrResponseData, data, size) == kResultOk)
        {
            const Take take = deserializeTake(static_cast<const uint8_t*>(data), size);
            if (!holdsBlocksInOrder(take))
                broken.fetch_add(1);
            responses.fetch_add(1);
            longest.store(std::max(longest.load(), take.events.size()));
        }
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::atomic<int64_t> newest{0};
    std::atomic<int64_t> oldest{0};
    std::atomic<int> responses{0};
    std::atomic<int> broken{0};
    std::atomic<size_t> longest{0};
};

TEST_F(ProcessorFixture, TakesGrowAndDropOutWhileTheyAreReadElsewhere)
{
    // Blocks per take. Each take needs several chunks of storage, the first one enough
    // to outgrow its index too; the last five stay, the first three drop out while read.
    const std::array<int, 8> takeBlocks = {4600, 800, 2300, 1100, 3200, 700, 2000, 1500};

    CheckingPeer checking;
    processor->disconnect(&peer);
    processor->connect(&checking);

    const fs::path file =
        fs::temp_directory_path() / ("tonquil-stress-" + std::to_string(::getpid()) + ".mid");
    std::atomic<bool> done{false};
    std::atomic<int> requests{0};
    std::atomic<int> saves{0};
    // One reader serialises, the other copies and saves; each goes after the oldest take,
    // the next to drop out, and the newest, still growing, in turn.
    auto reader = [&](bool save) {
        TestHostApplication readerHost;
        for (int round = 0; !done.load(); ++round)
        {
            const int64_t start = round % 2 ? checking.newest.load() : checking.oldest.load();
            if (start == 0)
                continue;
            if (save)
            {
                MessageBuilder(readerHost, kMsgSummarySave)
                    .setInt(kAttrStartTime, start)
                    .setBinaryText(kAttrFileLocation, file.string())
                    .sendTo(*processor);
                saves.fetch_add(1);
            }
            else
            {
                MessageBuilder(readerHost, kMsgRecRequest).setInt(kAttrStartTime, start).sendTo(*processor);
                requests.fetch_add(1);
            }
        }
    };
    std::thread serialising(reader, false);
    std::thread saving(reader, true);

    // Now and then the audio thread lets both readers finish a round, so that their reads
    // are spread over the whole run however the threads are scheduled.
    auto letReadersIn = [&] {
        const int r = requests.load();
        const int s = saves.load();
        waitUntil([&] { return requests.load() > r && saves.load() > s; }, "both readers finished a round");
    };

    block.setPlaying(true).setNumSamples(kBlockFrames);
    std::vector<int> firstBlocks;
    int g = 0;
    for (const int blocks : takeBlocks)
    {
        firstBlocks.push_back(g);
        // Back to the project start: the block's mapping point lies before the last event.
        for (int b = 0; b < blocks; ++b, ++g)
        {
            if (g > 0 && b % 400 == 0)
                letReadersIn();
            fillBlock(block, g, static_cast<int64_t>(b) * kBlockFrames);
            process();
        }
    }
    done.store(true);
    serialising.join();
    saving.join();
    fs::remove(file);

    EXPECT_GT(requests.load(), 0);
    EXPECT_GT(saves.load(), 0);
    EXPECT_GT(checking.responses.load(), 0);
    EXPECT_EQ(checking.broken.load(), 0) << "a reply showed a take other than it was recorded";
    EXPECT_GT(checking.longest.load(), 2 * TakeEvents::kEventsPerChunk);

    // Deactivation lets anything still waiting reach its take.
    processor->setActive(false);
    processor->disconnect(&checking);
    processor->connect(&peer);
    const auto all = takes();
    ASSERT_EQ(all.size(), static_cast<size_t>(kTakeSlotCount));
    for (size_t slot = 0; slot < all.size(); ++slot)
    {
        const size_t t = takeBlocks.size() - 1 - slot;  // newest first
        EXPECT_TRUE(holdsBlocksInOrder(all[slot], firstBlocks[t], static_cast<size_t>(takeBlocks[t])))
            << "take " << t;
    }
}

// A reader that holds the store far longer than any reader of the processor does, while
// blocks of 256 events, long messages among them, come back to back: each hold lasts until
// the audio thread has recorded several times what the queue holds to begin with, so a
// block that waited for the store would stop the hold from ever ending. The queue grows
// meanwhile, takes begin while the store is held, and afterwards every event is in its
// take, in order.
constexpr int kLongBlockFrames = 512;
constexpr int kNotesPerLongBlock = 127;
constexpr size_t kEventsPerLongBlock = 2 + 2 * kNotesPerLongBlock;
constexpr int kBlocksPerLongTake = 220;

std::vector<uint8_t> namingSysex(int g)
{
    std::vector<uint8_t> bytes(40, 0x55);
    bytes.front() = 0xF0;
    bytes[1] = static_cast<uint8_t>(g & 0x7F);
    bytes[2] = static_cast<uint8_t>((g >> 7) & 0x7F);
    bytes.back() = 0xF7;
    return bytes;
}

// Block g at position p: a mapping point for controller 7 with g mod 128 at the start,
// the notes, each on and off, then the long message that names the block.
void fillLongBlock(ProcessDataBuilder& block, int g, int64_t position)
{
    block.nextBlock().setProjectTimeSamples(position);
    block.inputParameterChanges().addPoint(kParamMidiMapBase + 7, 0, (g % 128) / 127.0);
    for (int k = 0; k < kNotesPerLongBlock; ++k)
    {
        const auto pitch = static_cast<int16>((g + k) % 128);
        block.inputEvents().add(makeNoteOn(4 * k, pitch, 1.0f, 1, g * kNotesPerLongBlock + k));
        block.inputEvents().add(makeNoteOff(4 * k + 2, pitch, 0.0f, 1, g * kNotesPerLongBlock + k));
    }
    block.inputEvents().addData(kLongBlockFrames - 1, namingSysex(g));
}

std::pair<std::vector<uint8_t>, int64_t> longBlockEvent(int g, int64_t position, size_t j)
{
    if (j == 0)
        return {{0xB0, 7, static_cast<uint8_t>(g % 128)}, position};
    if (j == kEventsPerLongBlock - 1)
        return {namingSysex(g), position + kLongBlockFrames - 1};
    const int k = static_cast<int>(j - 1) / 2;
    const bool on = (j - 1) % 2 == 0;
    return {{static_cast<uint8_t>(on ? 0x91 : 0x81), static_cast<uint8_t>((g + k) % 128),
             static_cast<uint8_t>(on ? 127 : 0)},
            position + 4 * k + (on ? 0 : 2)};
}

::testing::AssertionResult holdsLongBlocks(const Take& take, int firstBlock, int blocks)
{
    const auto& opening = startOfTakeBytes();
    const size_t expected = opening.size() + static_cast<size_t>(blocks) * kEventsPerLongBlock;
    if (take.events.size() != expected)
        return ::testing::AssertionFailure() << take.events.size() << " events, not " << expected;
    for (size_t i = opening.size(); i < take.events.size(); ++i)
    {
        const size_t n = i - opening.size();
        const int b = static_cast<int>(n / kEventsPerLongBlock);
        const auto event = longBlockEvent(firstBlock + b, static_cast<int64_t>(b) * kLongBlockFrames,
                                          n % kEventsPerLongBlock);
        if (take.events[i].bytes != event.first || take.events[i].samplePos != event.second)
            return ::testing::AssertionFailure() << "event " << i << " of " << take.events.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ProcessorFixture, TheAudioThreadGoesOnWhileAReaderHoldsTheStoreForLong)
{
    constexpr int kHolds = 5;
    constexpr size_t kFirstRoom = PendingEvents::kFirstSegments * PendingEvents::kEntriesPerSegment;
    constexpr int kBlocksPerHold = static_cast<int>(3 * kFirstRoom / kEventsPerLongBlock);
    constexpr int kBlocksBetweenHolds = 20;

    std::atomic<int> blocksDone{0};
    std::atomic<bool> held{false};
    std::atomic<bool> finished{false};
    std::thread reader([&] {
        for (int h = 0; h < kHolds; ++h)
        {
            const int before = blocksDone.load();
            if (!waitUntil([&] { return blocksDone.load() >= before + kBlocksBetweenHolds; },
                           "the audio thread recorded between two holds of the store"))
                break;
            auto lock = ProcessorTestAccess::holdStore(*processor);
            held.store(true);
            const int start = blocksDone.load();
            const bool wentOn = waitUntil([&] { return blocksDone.load() >= start + kBlocksPerHold; },
                                          "the audio thread went on recording while a reader held the store");
            held.store(false);
            lock.unlock();
            if (!wentOn)
                break;
        }
        finished.store(true);
    });

    block.setPlaying(true).setNumSamples(kLongBlockFrames);
    double worstHeldUs = 0.0;
    double worstFreeUs = 0.0;
    int g = 0;
    for (; !finished.load(); ++g)
    {
        // Back to the start now and then: a mapping point before the last event begins a take.
        fillLongBlock(block, g, static_cast<int64_t>(g % kBlocksPerLongTake) * kLongBlockFrames);
        const bool duringHold = held.load();
        const auto t0 = Clock::now();
        process();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        double& worst = duringHold ? worstHeldUs : worstFreeUs;
        worst = std::max(worst, us);
        blocksDone.store(g + 1);
    }
    reader.join();
    std::printf(
        "[ worst block ] %.0f us while the store was held, %.0f us otherwise, over %d blocks of %zu events\n",
        worstHeldUs, worstFreeUs, g, kEventsPerLongBlock);
    RecordProperty("worst_block_us_while_held", static_cast<int>(worstHeldUs));
    RecordProperty("worst_block_us_otherwise", static_cast<int>(worstFreeUs));

    // Deactivation lets anything still waiting reach its take.
    processor->setActive(false);
    const auto all = takes();
    const int takesMade = (g + kBlocksPerLongTake - 1) / kBlocksPerLongTake;
    ASSERT_EQ(all.size(), static_cast<size_t>(std::min(takesMade, static_cast<int>(kTakeSlotCount))));
    for (size_t slot = 0; slot < all.size(); ++slot)
    {
        const int t = takesMade - 1 - static_cast<int>(slot);  // newest first
        const int first = t * kBlocksPerLongTake;
        EXPECT_TRUE(holdsLongBlocks(all[slot], first, std::min(g - first, kBlocksPerLongTake)))
            << "take " << t;
    }
}

// Let go with storage still on its way: takes that dropped out waiting to be freed, events
// waiting for the reserve to be refilled, long messages among them. The sanitizer build
// reports anything left behind.
TEST(ProcessorRelease, NothingIsLeftBehindWhileStorageIsOnItsWay)
{
    for (const bool terminateFirst : {true, false})
    {
        SCOPED_TRACE(terminateFirst);
        TestHostApplication host;
        NullPeer peer;
        auto* processor = new WrenfoldProcessor();
        ASSERT_EQ(processor->initialize(&host), kResultOk);
        processor->connect(&peer);
        ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
        processor->setupProcessing(setup);
        processor->setActive(true);

        ProcessDataBuilder block(512);
        block.setPlaying(true).setNumSamples(512);
        std::vector<uint8_t> sysex(40, 0x11);
        sysex.front() = 0xF0;
        sysex.back() = 0xF7;
        // A full store, long messages throughout: a first take of a few chunks, then four
        // short ones, each begun by a mapping point before the last event.
        for (int t = 0; t < kTakeSlotCount; ++t)
        {
            for (int b = 0; b < (t == 0 ? 40 : 2); ++b)
            {
                block.nextBlock().setProjectTimeSamples(b * 512);
                if (t > 0 && b == 0)
                    block.inputParameterChanges().addPoint(kParamMidiMapBase + 1, 0, 0.5);
                for (int i = 0; i < 256; ++i)
                    block.inputEvents().addData(i * 2, sysex);
                processor->process(block.data());
            }
        }
        // Once the keeper has refilled the reserve, more takes in one block than it holds
        // storage for: the first push takes out of the store, the rest wait, and the long
        // messages after them with them. Let go at once.
        EXPECT_TRUE(waitUntil([&] { return ProcessorTestAccess::reserveIsFull(*processor); },
                              "the storage keeper refilled its reserve"));
        block.nextBlock().setProjectTimeSamples(0);
        for (int p = 0; p < 2 * kTakeSlotCount; ++p)
            block.inputParameterChanges().addPoint(kParamMidiMapBase + static_cast<ParamID>(p), 400 - 40 * p,
                                                   0.5);
        for (int i = 0; i < 64; ++i)
            block.inputEvents().addData(450 + i, sysex);
        processor->process(block.data());

        processor->disconnect(&peer);
        if (terminateFirst)
            processor->terminate();
        EXPECT_EQ(processor->release(), 0u);
    }
}

}  // namespace
}  // namespace Dravlin::Testing
