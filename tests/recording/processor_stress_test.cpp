// The audio thread records a steady stream while another thread keeps asking for the take
// and saving it: nothing may be lost, reordered or raced (run under ThreadSanitizer).

#include "tests/recording/processor_fixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;

// Counts what arrives and keeps nothing, so a long run holds no copies of big takes.
class CountingPeer : public IConnectionPoint
{
public:
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        if (message && std::strcmp(message->getMessageID(), kMsgRecResponse) == 0)
            responses.fetch_add(1, std::memory_order_relaxed);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::atomic<int> responses{0};
};

TEST_F(ProcessorFixture, RecordingWhileTheTakeIsReadElsewhere)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBlockFrames = 64;
    constexpr int kMaxBlocks = 60000;
    constexpr int kBlocksPerJump = 4000;
    constexpr int kMaxJumps = 3;  // four takes in all: every one of them stays in the store
    const auto deadline = Clock::now() + std::chrono::seconds(3);

    CountingPeer counting;
    processor->disconnect(&peer);
    processor->connect(&counting);

    // A take to find by start time: the first block's note on begins it.
    block.setPlaying(true).setNumSamples(kBlockFrames).setProjectTimeSamples(0);
    block.inputEvents().add(makeNoteOn(0, 0, 1.0f));
    process();
    // Its start time, read once through the normal path.
    processor->disconnect(&counting);
    processor->connect(&peer);
    const int64_t start = takes().at(0).startTime;
    processor->disconnect(&peer);
    processor->connect(&counting);

    const fs::path file =
        fs::temp_directory_path() / ("tonquil-stress-" + std::to_string(::getpid()) + ".mid");
    std::atomic<bool> done{false};
    std::atomic<int> requests{0};
    std::thread reader([&] {
        TestHostApplication readerHost;
        while (!done.load())
        {
            MessageBuilder(readerHost, kMsgRecRequest).setInt(kAttrStartTime, start).sendTo(*processor);
            MessageBuilder(readerHost, kMsgSummarySave)
                .setInt(kAttrStartTime, start)
                .setBinaryText(kAttrFileLocation, file.string())
                .sendTo(*processor);
            requests.fetch_add(1);
        }
    });

    // Expected: every event in order, each identified by its bytes and position. The
    // transport jumps back now and then, so the take being read moves down the store.
    std::vector<std::pair<std::vector<uint8_t>, int64_t>> sent = {{{0x90, 0, 127}, 0}};
    int blocks = 1;
    int takeFirstBlock = 0;
    int jumps = 0;
    for (; blocks < kMaxBlocks && (Clock::now() < deadline || requests.load() < 3); ++blocks)
    {
        if (blocks % kBlocksPerJump == 0 && jumps < kMaxJumps)
        {
            takeFirstBlock = blocks;
            ++jumps;
        }
        const int64_t position = static_cast<int64_t>(blocks - takeFirstBlock) * kBlockFrames;
        block.nextBlock().setProjectTimeSamples(position);
        for (int k = 0; k < 4; ++k)
        {
            const auto pitch = static_cast<int16>((blocks * 4 + k) % 128);
            block.inputEvents().add(makeNoteOn(k * 8, pitch, 1.0f, 0, blocks * 4 + k));
            sent.push_back({{0x90, static_cast<uint8_t>(pitch), 127}, position + k * 8});
            block.inputEvents().add(makeNoteOff(k * 8 + 4, pitch, 0.0f, 0, blocks * 4 + k));
            sent.push_back({{0x80, static_cast<uint8_t>(pitch), 0}, position + k * 8 + 4});
        }
        // Mapping points arrive before the block's events and sit at its start.
        block.inputParameterChanges().addPoint(kParamMidiMapBase + 7, 0, (blocks % 128) / 127.0);
        sent.insert(sent.end() - 8, {{0xB0, 7, static_cast<uint8_t>(blocks % 128)}, position});
        process();
    }
    done.store(true);
    reader.join();
    fs::remove(file);

    EXPECT_GT(requests.load(), 0);
    EXPECT_GT(counting.responses.load(), 0);

    // Deactivation lets anything still waiting reach its take.
    processor->setActive(false);

    processor->disconnect(&counting);
    processor->connect(&peer);
    const auto all = takes();
    ASSERT_EQ(all.size(), static_cast<size_t>(jumps + 1));
    std::vector<RecordedEvent> recorded;
    for (auto take = all.rbegin(); take != all.rend(); ++take)  // oldest first
    {
        ASSERT_GE(take->events.size(), 7u);
        recorded.insert(recorded.end(), take->events.begin() + 7, take->events.end());
    }
    EXPECT_EQ(all.back().startTime, start);
    ASSERT_EQ(recorded.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i)
    {
        ASSERT_EQ(recorded[i].bytes, sent[i].first) << "event " << i;
        ASSERT_EQ(recorded[i].samplePos, sent[i].second) << "event " << i;
    }
}

}  // namespace
}  // namespace Dravlin::Testing
