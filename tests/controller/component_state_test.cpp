#include "tests/controller/controller_fixture.h"

#include "processor/plugin_ids.h"
#include "processor/wrenfold_processor.h"

#include "pluginterfaces/vst/ivstcomponent.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

// The processor's own state bytes, taken from a real processor that was given them.
Bytes processorState(bool bypass, float mainMode)
{
    FUnknown* unknown = WrenfoldProcessor::createInstance(nullptr);
    IComponent* component = nullptr;
    EXPECT_EQ(unknown->queryInterface(IComponent::iid, reinterpret_cast<void**>(&component)), kResultOk);
    TestHostApplication host;
    EXPECT_EQ(component->initialize(&host), kResultOk);

    Bytes given(6, 0);
    given[0] = bypass ? 1 : 0;
    std::memcpy(given.data() + 2, &mainMode, 4);
    MemoryStream in(given.data(), static_cast<TSize>(given.size()));
    EXPECT_EQ(component->setState(&in), kResultOk);

    MemoryStream out;
    EXPECT_EQ(component->getState(&out), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
    EXPECT_EQ(unknown->release(), 0u);
    return streamBytes(out);
}

using ComponentState = ControllerTest;

TEST_F(ComponentState, TakesOverTheProcessorsState)
{
    struct Case
    {
        bool bypass;
        float mainMode;
    };
    for (const Case& c : {Case{true, 0.5f}, Case{false, 1.0f}, Case{true, 0.0f}, Case{false, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.bypass << " " << c.mainMode);
        // Start from the opposite so that every value visibly changes.
        ASSERT_EQ(controller->setParamNormalized(kParamBypass, c.bypass ? 0.0 : 1.0), kResultTrue);
        ASSERT_EQ(controller->setParamNormalized(kParamMainMode, c.mainMode > 0.25f ? 0.0 : 1.0),
                  kResultTrue);

        const Bytes bytes = processorState(c.bypass, c.mainMode);
        ASSERT_EQ(bytes.size(), 6u);
        MemoryStream stream;
        stream.write(const_cast<uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), nullptr);
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(controller->setComponentState(&stream), kResultOk);

        EXPECT_EQ(controller->getParamNormalized(kParamBypass), c.bypass ? 1.0 : 0.0);
        EXPECT_EQ(controller->getParamNormalized(kParamMainMode), static_cast<double>(c.mainMode));
    }
}

TEST_F(ComponentState, ShortAndOddStreams)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        tresult result;
        double bypass;  // expected afterwards; the start is bypass 0, page 1.0
        double mainMode;
    };
    const Case cases[] = {
        {"empty", {}, kResultFalse, 0.0, 1.0},
        {"one byte", {1}, kResultFalse, 0.0, 1.0},
        {"only the bypass flag", {1, 0}, kResultFalse, 1.0, 1.0},
        {"flag and part of the page", {1, 0, 0, 0, 0}, kResultFalse, 1.0, 1.0},
        {"any non-zero flag is on", {0, 2, 0, 0, 0, 0x3F}, kResultOk, 1.0, 0.5},
        {"flag 0xFFFF", {0xFF, 0xFF, 0, 0, 0, 0}, kResultOk, 1.0, 0.0},
        {"trailing bytes are not read", {0, 0, 0, 0, 0, 0x3F, 9, 9, 9}, kResultOk, 0.0, 0.5},
        // The page value comes through as a normalized value, and is kept in 0..1.
        {"page above 1", {0, 0, 0, 0, 0x20, 0x41}, kResultOk, 0.0, 1.0},
        {"negative page", {0, 0, 0, 0, 0x80, 0xBF}, kResultOk, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(controller->setParamNormalized(kParamBypass, 0.0), kResultTrue);
        ASSERT_EQ(controller->setParamNormalized(kParamMainMode, 1.0), kResultTrue);
        EXPECT_EQ(setComponentState(c.bytes), c.result);
        EXPECT_EQ(controller->getParamNormalized(kParamBypass), c.bypass);
        EXPECT_EQ(controller->getParamNormalized(kParamMainMode), c.mainMode);
    }
    EXPECT_EQ(controller->setComponentState(nullptr), kResultFalse);
}

TEST_F(ComponentState, LeavesTheControllersOwnStateAlone)
{
    ASSERT_EQ(setComponentState(processorState(true, 1.0f)), kResultOk);
    EXPECT_EQ(state(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));  // version 1, zoom 1.0
}

}  // namespace
}  // namespace Dravlin::Testing
