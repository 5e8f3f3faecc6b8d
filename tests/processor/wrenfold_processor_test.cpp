/*
 * Drives the processor through the interfaces a host uses and checks its buses, set-up, threads
 * and saved state. Each test gets a fresh instance: SetUp ends up with three references, and
 * TearDown gives them back and expects the count to reach zero, so a reference leaked in a test
 * body fails that test. The initialized flag links the initialize() helper to TearDown, and a test
 * that terminates the component itself has to clear it. State tests work on raw bytes, which
 * setState() feeds in through a memory stream and state() reads back for comparison.
 */
#include "processor/wrenfold_processor.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "processor/plugin_ids.h"
#include "tests/support/thread_count.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {
namespace {

using Bytes = std::vector<uint8_t>;
using Testing::threadsOfThisProcess;

// The processor as a host sees it: only through its interfaces.
class Processor : public testing::Test
{
protected:
    void SetUp() override
    {
        // The instance comes with one reference and the two queries below add one apiece; TearDown
        // releases exactly these three.
        unknown = WrenfoldProcessor::createInstance(nullptr);
        ASSERT_NE(unknown, nullptr);
        ASSERT_EQ(unknown->queryInterface(IComponent::iid, reinterpret_cast<void**>(&component)), kResultOk);
        ASSERT_EQ(unknown->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)),
                  kResultOk);
    }
    void TearDown() override
    {
        // Terminating needs the component pointer, so it comes before the releases. It is left out
        // when the test did not use the helper or has already terminated.
        if (initialized)
            component->terminate();
        processor->release();
        component->release();
        EXPECT_EQ(unknown->release(), 0u);  // nothing else holds the processor
    }

    // A failed ASSERT returns from this helper, not from the test. The flag then stays false, and
    // TearDown does not terminate a component that refused to start.
    void initialize()
    {
        ASSERT_EQ(component->initialize(&host), kResultOk);
        initialized = true;
    }

    // Copies the bytes out, because the stream and its buffer are gone when this call returns.
    Bytes state()
    {
        MemoryStream stream;
        EXPECT_EQ(component->getState(&stream), kResultOk);
        return Bytes(stream.getData(), stream.getData() + stream.getSize());
    }

    // Takes the bytes by value: the stream works directly on this buffer and wants it writable,
    // and the copy lives until the call is over.
    tresult setState(Bytes bytes)
    {
        MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
        return component->setState(&stream);
    }

    // Varies just the sample size and the rate. The answer goes back unchecked, so a test can also
    // expect a refusal.
    tresult setup(int32 sampleSize, double rate)
    {
        ProcessSetup setup{kRealtime, sampleSize, 512, rate};
        return processor->setupProcessing(setup);
    }

    HostApplication host;
    FUnknown* unknown = nullptr;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    bool initialized = false;
};

TEST_F(Processor, AnswersItsInterfaces)
{
    struct Case
    {
        const TUID& iid;
        bool answered;
    };
    const Case cases[] = {
        {FUnknown::iid, true},         {IPluginBase::iid, true},
        {IComponent::iid, true},       {IAudioProcessor::iid, true},
        {IConnectionPoint::iid, true}, {IProcessContextRequirements::iid, true},
        {IEditController::iid, false},
    };
    for (const Case& c : cases)
    {
        // Starts as null, so a refused query that left a pointer behind would be noticed.
        FUnknown* obj = nullptr;
        const tresult result = unknown->queryInterface(c.iid, reinterpret_cast<void**>(&obj));
        EXPECT_EQ(result == kResultOk, c.answered);
        EXPECT_EQ(obj != nullptr, c.answered);
        // An answered query added a reference; keeping it would leave the last release in TearDown
        // above zero.
        if (obj)
            obj->release();
    }
}

// The id can be asked for before initialize(). It has to differ from the processor's own id, since
// a host creates the two as separate classes.
TEST_F(Processor, NamesTheControllerClass)
{
    TUID cid;
    ASSERT_EQ(component->getControllerClassId(cid), kResultOk);
    EXPECT_EQ(FUID::fromTUID(cid), kWrenfoldControllerUID);
    EXPECT_NE(kWrenfoldControllerUID, kWrenfoldProcessorUID);
}

TEST_F(Processor, InitializeAddsTheFourBuses)
{
    // The buses come with initialize(), not with construction, so a host asking earlier finds
    // none.
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    initialize();

    struct Case
    {
        MediaType type;
        BusDirection dir;
        const char16_t* name;
        int32 channels;
    };
    const Case cases[] = {
        {kAudio, kInput, u"Stereo In", 2},
        {kAudio, kOutput, u"Stereo Out", 2},
        {kEvent, kInput, u"Event In", 16},
        {kEvent, kOutput, u"Event Out", 16},
    };
    for (const Case& c : cases)
    {
        // Stops the test on a wrong count, since asking for bus 0 below makes sense only when
        // there is one.
        ASSERT_EQ(component->getBusCount(c.type, c.dir), 1);
        BusInfo info{};
        ASSERT_EQ(component->getBusInfo(c.type, c.dir, 0, info), kResultTrue);
        // The name is a zero-terminated array of 16-bit characters; building a string from it
        // compares the text and not two addresses.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.name)), c.name);
        EXPECT_EQ(info.channelCount, c.channels);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
        EXPECT_EQ(info.mediaType, c.type);
        EXPECT_EQ(info.direction, c.dir);
    }
    SpeakerArrangement arr = 0;
    EXPECT_EQ(processor->getBusArrangement(kOutput, 0, arr), kResultTrue);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
}

TEST_F(Processor, SecondInitializeIsRefusedAndTerminateRemovesTheBuses)
{
    initialize();
    // The refused call must leave the buses alone; adding them again would make the counts below
    // 2.
    EXPECT_EQ(component->initialize(&host), kResultFalse);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 1);

    EXPECT_EQ(component->terminate(), kResultOk);
    // Cleared by hand, because terminate() was called directly and TearDown would otherwise call
    // it again.
    initialized = false;
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 0);

    // A terminated component can be started again, and it comes back with one bus of each kind,
    // not with a second set.
    initialize();
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kOutput), 1);
}

// Calls the component directly with a null host, so the refusal cannot depend on a stored host
// pointer. The fixture's flag stays false, which is why the test terminates for itself.
TEST_F(Processor, SecondInitializeWithoutAHostIsRefusedToo)
{
    EXPECT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultFalse);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(component->terminate(), kResultOk);
}

TEST_F(Processor, BusArrangements)
{
    initialize();
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement surround = SpeakerArr::k51;
    // The two layouts differ from each other and from the stereo default, so swapped directions or
    // an ignored call would show in the values read back.
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &surround, 1), kResultTrue);
    SpeakerArrangement arr = 0;
    EXPECT_EQ(processor->getBusArrangement(kInput, 0, arr), kResultTrue);
    EXPECT_EQ(arr, SpeakerArr::kMono);
    EXPECT_EQ(processor->getBusArrangement(kOutput, 0, arr), kResultTrue);
    EXPECT_EQ(arr, SpeakerArr::k51);

    SpeakerArrangement two[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    EXPECT_EQ(processor->setBusArrangements(two, 2, two, 1), kResultFalse);  // only one input
    EXPECT_EQ(processor->setBusArrangements(two, -1, two, 1), kResultFalse);
    // With one bus per direction, index 0 is the sole valid one: 1 lies just past the end and -1
    // just before the start.
    EXPECT_NE(processor->getBusArrangement(kOutput, 1, arr), kResultTrue);
    EXPECT_NE(processor->getBusArrangement(kInput, -1, arr), kResultTrue);
}

TEST_F(Processor, FixedAnswers)
{
    initialize();
    EXPECT_EQ(processor->getLatencySamples(), 0u);
    EXPECT_EQ(processor->getTailSamples(), 0u);
    EXPECT_EQ(processor->setProcessing(true), kNotImplemented);
    EXPECT_EQ(component->setIoMode(kAdvanced), kNotImplemented);

    // The smart pointer queries the interface and releases it when it goes out of scope, so the
    // count in TearDown still comes out at zero.
    FUnknownPtr<IProcessContextRequirements> requirements(unknown);
    ASSERT_TRUE(requirements);
    EXPECT_EQ(requirements->getProcessContextRequirements(), 0x444u);
}

TEST_F(Processor, SampleSizes)
{
    struct Case
    {
        int32 size;
        tresult answer;
    };
    // The question needs no initialize(). The sizes 2 and -1 are the nearest neighbours of the two
    // valid constants, 0 and 1.
    for (const Case& c : {Case{kSample32, kResultTrue}, Case{kSample64, kResultTrue}, Case{2, kResultFalse},
                          Case{-1, kResultFalse}})
        EXPECT_EQ(processor->canProcessSampleSize(c.size), c.answer) << c.size;
}

// The third call also shows that a refusal does not block a later valid set-up.
TEST_F(Processor, SetupProcessingTakesTheRateEvenWhenTheSizeIsRefused)
{
    initialize();
    EXPECT_EQ(setup(kSample64, 48000.0), kResultOk);
    EXPECT_EQ(setup(2, 96000.0), kResultFalse);
    // The refused set-up still changed the rate; the processor keeps processing 64-bit.
    // (What the take store does with the rate is proven where takes are recorded.)
    EXPECT_EQ(setup(kSample32, 44100.0), kResultOk);
}

TEST_F(Processor, SetActiveAnswersOkBothWays)
{
    initialize();
    // Deactivating a processor that is not active is answered like a real change, and no set-up
    // has to come first.
    EXPECT_EQ(component->setActive(false), kResultOk);
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
}

// The storage keeper is the processor's only thread: there while active, gone after
// deactivation and after terminate, also when a host terminates without deactivating.
TEST_F(Processor, ItsThreadLivesWhileActive)
{
    // Counts are compared with this starting value, so threads the test program already has do not
    // matter.
    const size_t before = threadsOfThisProcess();
    initialize();
    EXPECT_EQ(threadsOfThisProcess(), before);
    ASSERT_EQ(setup(kSample32, 48000.0), kResultOk);
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    EXPECT_EQ(component->setActive(true), kResultOk);  // a second activation starts no second one
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    EXPECT_EQ(component->setActive(false), kResultOk);
    // Read directly after the call returns, so the thread has to be finished by then, not just
    // told to stop.
    EXPECT_EQ(threadsOfThisProcess(), before);
    EXPECT_EQ(component->setActive(true), kResultOk);
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    EXPECT_EQ(component->terminate(), kResultOk);
    initialized = false;
    EXPECT_EQ(threadsOfThisProcess(), before);
}

// The state is six bytes: a two-byte flag, then a four-byte float, both with the low byte first.
// For example, 00 00 00 3F is 0x3F000000, or 0.5, and 00 00 80 3F is 1.0. The flag is written back
// as 1 or 0, whatever value was read.
TEST_F(Processor, StateStreamLayout)
{
    initialize();
    EXPECT_EQ(state(), (Bytes{0, 0, 0, 0, 0, 0}));

    struct Case
    {
        Bytes in;
        tresult result;
        Bytes out;
    };
    const Case cases[] = {
        {{1, 0, 0x00, 0x00, 0x00, 0x3F}, kResultOk, {1, 0, 0x00, 0x00, 0x00, 0x3F}},
        {{0, 0, 0x00, 0x00, 0x80, 0x3F}, kResultOk, {0, 0, 0x00, 0x00, 0x80, 0x3F}},
        {{2, 0, 0x00, 0x00, 0x00, 0x00}, kResultOk, {1, 0, 0, 0, 0, 0}},  // any non-zero is on
        {{0, 1, 0x00, 0x00, 0x00, 0x00}, kResultOk, {1, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0x3F, 9, 9, 9}, kResultOk, {0, 0, 0, 0, 0, 0x3F}},  // trailing bytes ignored
    };
    // The cases run in turn on one processor, so the zero page in the third also proves that the
    // 1.0 of the second was overwritten.
    for (const Case& c : cases)
    {
        EXPECT_EQ(setState(c.in), c.result);
        EXPECT_EQ(state(), c.out) << testing::PrintToString(c.in);
    }
}

TEST_F(Processor, ShortOrMissingStatesChangeOnlyWhatWasRead)
{
    initialize();
    ASSERT_EQ(setState({1, 0, 0, 0, 0, 0x3F}), kResultOk);

    struct Case
    {
        Bytes in;
        Bytes after;
    };
    const Case cases[] = {
        {{}, {1, 0, 0, 0, 0, 0x3F}},                  // nothing read, nothing changed
        {{7}, {1, 0, 0, 0, 0, 0x3F}},                 // half a flag
        {{0, 0}, {0, 0, 0, 0, 0, 0x3F}},              // the flag is taken, the page kept
        {{1, 0, 0, 0, 0x80}, {1, 0, 0, 0, 0, 0x3F}},  // three of the four float bytes
    };
    // State carries over between cases. The third turns the flag off and the fourth turns it on
    // again although its float is cut short, so a complete flag is kept while the partial float is
    // dropped.
    for (const Case& c : cases)
    {
        EXPECT_EQ(setState(c.in), kResultFalse) << testing::PrintToString(c.in);
        EXPECT_EQ(state(), c.after) << testing::PrintToString(c.in);
    }
    // A null stream is refused in both directions and leaves the state as it was.
    EXPECT_EQ(component->setState(nullptr), kResultFalse);
    EXPECT_EQ(component->getState(nullptr), kResultFalse);
    EXPECT_EQ(state(), (Bytes{1, 0, 0, 0, 0, 0x3F}));
}

TEST_F(Processor, GarbageStateIsTakenAsItComes)
{
    initialize();
    Bytes garbage{0xDE, 0xAD, 0xFF, 0xFF, 0xFF, 0x7F};  // a NaN page selector
    EXPECT_EQ(setState(garbage), kResultOk);
    // DE AD is non-zero and so comes back as 1, 0, while the float keeps its bit pattern.
    // Comparing bytes matters here, because a NaN does not equal itself.
    EXPECT_EQ(state(), (Bytes{1, 0, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST_F(Processor, GetStateReportsOkWhenTheStreamRefusesBytes)
{
    initialize();
    // A stream that takes nothing, like a full disk.
    class RefusingStream : public IBStream
    {
    public:
        tresult PLUGIN_API read(void*, int32, int32* n) override { return none(n); }
        tresult PLUGIN_API write(void*, int32, int32* n) override { return none(n); }
        tresult PLUGIN_API seek(int64, int32, int64*) override { return kResultFalse; }
        tresult PLUGIN_API tell(int64* pos) override { return pos ? (*pos = 0, kResultOk) : kResultFalse; }
        tresult PLUGIN_API queryInterface(const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
        // The stream lives on the stack and must not delete itself, so the counts are constants.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        // Reports zero bytes moved as well as the failure. The count pointer is optional, hence
        // the check.
        static tresult none(int32* n)
        {
            if (n)
                *n = 0;
            return kResultFalse;
        }
    } full;
    // A failed write does not change the answer, unlike the null stream, which is refused.
    EXPECT_EQ(component->getState(&full), kResultOk);
}

// Nothing here calls initialize(), so TearDown goes straight to the releases.
TEST_F(Processor, StateIsUsableBeforeInitialize)
{
    EXPECT_EQ(setState({1, 0, 0, 0, 0x80, 0x3F}), kResultOk);
    EXPECT_EQ(state(), (Bytes{1, 0, 0, 0, 0x80, 0x3F}));
}

}  // namespace
}  // namespace Dravlin
