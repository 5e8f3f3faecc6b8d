#pragma once

// A processor set up the way a host does it, with a recording peer as its controller and
// helpers that read the takes back through the processor's own messages.

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "processor/wrenfold_processor.h"
#include "tests/support/message_builder.h"
#include "tests/support/process_data_builder.h"
#include "tests/support/recording_peer.h"
#include "tests/support/test_host_application.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Dravlin::Testing {

class ProcessorFixture : public testing::Test
{
protected:
    static constexpr double kRate = 48000.0;

    void SetUp() override
    {
        processor = new WrenfoldProcessor();
        ASSERT_EQ(processor->initialize(&host), Steinberg::kResultOk);
        ASSERT_EQ(processor->connect(&peer), Steinberg::kResultOk);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, kRate};
        ASSERT_EQ(processor->setupProcessing(setup), Steinberg::kResultOk);
        ASSERT_EQ(processor->setActive(true), Steinberg::kResultOk);
        block.setSampleRate(kRate).setTempo(120.0).setProjectTimeMusic(0.0);
    }

    void TearDown() override
    {
        processor->setActive(false);
        processor->disconnect(&peer);
        processor->terminate();
        EXPECT_EQ(processor->release(), 0u);
        EXPECT_EQ(host.liveMessages(), 0);  // every message allocated was released
    }

    Steinberg::tresult process() { return processor->process(block.data()); }

    // The rows of the latest "rec-summary-update".
    std::vector<TakeSummary> lastSummaries()
    {
        std::vector<TakeSummary> rows;
        auto message = peer.last(kMsgSummaryUpdate);
        if (!message)
            return rows;
        const auto& bytes = message->binaries.at(kAttrSummaryData);
        for (size_t at = 0; at + kSummaryRowSize <= bytes.size(); at += kSummaryRowSize)
        {
            size_t pos = at;
            TakeSummary row;
            row.startTime = readTakeInt64(bytes.data(), bytes.size(), pos);
            row.eventCount = readTakeInt64(bytes.data(), bytes.size(), pos);
            row.seconds = readTakeDouble(bytes.data(), bytes.size(), pos);
            rows.push_back(row);
        }
        return rows;
    }

    // Asks for a take as the controller does; nothing when no reply comes.
    std::optional<Take> requestTake(int64_t startTime)
    {
        const size_t before = peer.count(kMsgRecResponse);
        MessageBuilder(host, kMsgRecRequest).setInt(kAttrStartTime, startTime).sendTo(*processor);
        if (peer.count(kMsgRecResponse) == before)
            return std::nullopt;
        const auto response = peer.last(kMsgRecResponse);
        const auto& bytes = response->binaries.at(kAttrResponseData);
        return deserializeTake(bytes.data(), bytes.size());
    }

    // All stored takes, newest first, read through the messages. Main Mode 0 makes the
    // processor send fresh rows whatever else the block holds.
    std::vector<Take> takes()
    {
        ProcessDataBuilder probe;
        probe.setHasContext(false);
        probe.inputParameterChanges().addPoint(kParamMainMode, 0, 0.0);
        processor->process(probe.data());
        std::vector<Take> result;
        for (const auto& row : lastSummaries())
            if (auto take = requestTake(row.startTime))
                result.push_back(*take);
        return result;
    }

    TestHostApplication host;
    RecordingPeer peer;
    WrenfoldProcessor* processor = nullptr;
    ProcessDataBuilder block;
};

// The seven messages every take opens with.
inline const std::vector<std::vector<uint8_t>>& startOfTakeBytes()
{
    static const std::vector<std::vector<uint8_t>> bytes = {
        {0xC0, 0x00},       {0xB0, 0x65, 0x00}, {0xB0, 0x64, 0x00}, {0xB0, 0x06, 0x30},
        {0xB0, 0x26, 0x00}, {0xB0, 0x65, 0x7F}, {0xB0, 0x64, 0x7F},
    };
    return bytes;
}

}  // namespace Dravlin::Testing
