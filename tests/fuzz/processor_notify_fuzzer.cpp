// The processor's message handler fed messages with arbitrary ids and attributes of any
// type. Paths are never taken from the input: a save goes to one scratch file, to a folder
// that does not exist, or nowhere, so the fuzzer cannot write elsewhere.

#include "processor/plugin_ids.h"
#include "processor/wrenfold_processor.h"
#include "tests/support/null_peer.h"
#include "tests/support/process_data_builder.h"
#include "tests/support/test_host_application.h"
#include "tests/support/test_message.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Dravlin;
using namespace Dravlin::Testing;

namespace {

struct Input
{
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    int64 int64Value()
    {
        int64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | byte();
        return v;
    }
    std::string bytes(size_t n)
    {
        n = std::min(n, size - pos);
        std::string s(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return s;
    }
};

struct Rig
{
    Rig()
    {
        const auto dir = std::filesystem::temp_directory_path();
        scratch = (dir / ("tonquil-fuzz-" + std::to_string(::getpid()) + ".mid")).string();
        missing = (dir / "tonquil-fuzz-missing-folder" / "x.mid").string();
        processor = new WrenfoldProcessor();
        processor->initialize(&host);
        processor->connect(&peer);
        ProcessSetup setup{kRealtime, kSample32, 64, 44100.0};
        processor->setupProcessing(setup);
        // One take to find: a note on and a controller while playing.
        ProcessDataBuilder block(64);
        block.setPlaying(true).setNumSamples(64);
        block.inputEvents().add(makeNoteOn(0, 60, 1.0f)).add(makeLegacyMidiCCOut(10, 7, 0, 100));
        processor->process(block.data());
        startTime = takeStart();
    }
    ~Rig()
    {
        processor->terminate();
        processor->release();
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
    }

    int64 takeStart()
    {
        // The take's start time comes back in the summary rows of the events page.
        struct Rows : NullPeer
        {
            tresult PLUGIN_API notify(IMessage* m) override
            {
                const void* d = nullptr;
                uint32 n = 0;
                if (m->getAttributes()->getBinary(kAttrSummaryData, d, n) == kResultOk && n >= 8)
                    std::memcpy(&start, d, 8);
                return kResultOk;
            }
            int64 start = 0;
        } rows;
        processor->disconnect(&peer);
        processor->connect(&rows);
        ProcessDataBuilder probe(64);
        probe.setHasContext(false);
        probe.inputParameterChanges().addPoint(kParamMainMode, 0, 0.0);
        processor->process(probe.data());
        processor->disconnect(&rows);
        processor->connect(&peer);
        return rows.start;
    }

    TestHostApplication host;
    NullPeer peer;
    WrenfoldProcessor* processor = nullptr;
    int64 startTime = 0;
    std::string scratch;
    std::string missing;
};

const char* const kIds[] = {kMsgRecRequest, kMsgSummarySave, "TextMessage", kMsgRecResponse, ""};
const char* const kKeys[] = {kAttrStartTime, kAttrFileLocation, "Text", kAttrResponseData};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Rig rig;
    Input in{data, size};

    IPtr<TestMessage> message = owned(new TestMessage());
    const uint8_t idChoice = in.byte();
    if (idChoice % 8 < 5)
        message->setMessageID(kIds[idChoice % 8]);
    else if (idChoice % 8 == 5)
        message->setMessageID(in.bytes(in.byte() % 32).c_str());
    // else: no id at all

    IAttributeList* attributes = message->getAttributes();
    const int count = in.byte() % 6;
    for (int i = 0; i < count; ++i)
    {
        const char* key = kKeys[in.byte() % 4];
        switch (in.byte() % 4)
        {
            case 0:
            {
                const int64 v = in.int64Value();
                attributes->setInt(key, (v & 3) == 0 ? rig.startTime : v);
                break;
            }
            case 1: attributes->setFloat(key, static_cast<double>(in.int64Value())); break;
            case 2:
            {
                const std::string text = in.bytes(in.byte());
                std::u16string wide(text.begin(), text.end());
                attributes->setString(key, reinterpret_cast<const TChar*>(wide.c_str()));
                break;
            }
            case 3:
            {
                std::string bytes = in.bytes(in.byte());
                if (std::strcmp(key, kAttrFileLocation) == 0)
                    bytes = bytes.empty() ? std::string() : (bytes[0] & 1 ? rig.scratch : rig.missing);
                attributes->setBinary(key, bytes.data(), static_cast<uint32>(bytes.size()));
                break;
            }
        }
    }

    rig.processor->notify(in.byte() == 0xFF ? nullptr : message.get());
    return 0;
}
