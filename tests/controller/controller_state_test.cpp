#include "tests/controller/controller_fixture.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/ibstream.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

Bytes int32Bytes(int32 value)
{
    Bytes out(4);
    std::memcpy(out.data(), &value, 4);  // x86_64 is little endian, as the stream is
    return out;
}

Bytes doubleBytes(double value)
{
    Bytes out(8);
    std::memcpy(out.data(), &value, 8);
    return out;
}

Bytes stateBytes(int32 version, double zoom)
{
    Bytes out = int32Bytes(version);
    const Bytes z = doubleBytes(zoom);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

// Accepts the first `capacity` bytes written and refuses the rest.
class ShortStream : public FObject, public IBStream
{
public:
    explicit ShortStream(int32 capacity)
    : capacity(capacity)
    {
    }

    tresult PLUGIN_API read(void*, int32, int32* numBytesRead) SMTG_OVERRIDE
    {
        if (numBytesRead)
            *numBytesRead = 0;
        return kResultFalse;
    }
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) SMTG_OVERRIDE
    {
        const int32 taken =
            std::max<int32>(0, std::min(numBytes, capacity - static_cast<int32>(bytes.size())));
        const auto* data = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), data, data + taken);
        if (numBytesWritten)
            *numBytesWritten = taken;
        return taken == numBytes ? kResultOk : kResultFalse;
    }
    tresult PLUGIN_API seek(int64, int32, int64*) SMTG_OVERRIDE { return kResultFalse; }
    tresult PLUGIN_API tell(int64* pos) SMTG_OVERRIDE
    {
        if (pos)
            *pos = static_cast<int64>(bytes.size());
        return kResultOk;
    }

    DEFINE_INTERFACES
    DEF_INTERFACE(IBStream)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

    Bytes bytes;

private:
    int32 capacity;
};

using ControllerState = ControllerTest;

TEST_F(ControllerState, FreshStateIsVersionOneAndZoomOne)
{
    EXPECT_EQ(state(), stateBytes(1, 1.0));
    EXPECT_EQ(editorSide().getZoomFactor(), 1.0);
}

TEST_F(ControllerState, ZoomRoundTripsUnclampedWhileNoEditorIsOpen)
{
    for (double zoom : {1.5, 0.2, 7.0, 3.0, 1.0, 0.0, -2.0, 1e300, std::numeric_limits<double>::denorm_min()})
    {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(setState(stateBytes(1, zoom)), kResultOk);
        EXPECT_EQ(editorSide().getZoomFactor(), zoom);
        EXPECT_EQ(state(), stateBytes(1, zoom));
    }
}

TEST_F(ControllerState, LaterVersionsAreReadTheSameWay)
{
    for (int32 version : {2, 17, std::numeric_limits<int32>::max()})
    {
        SCOPED_TRACE(version);
        ASSERT_EQ(setState(stateBytes(version, 2.25 + version % 3)), kResultOk);
        EXPECT_EQ(editorSide().getZoomFactor(), 2.25 + version % 3);
        EXPECT_EQ(state(), stateBytes(1, 2.25 + version % 3)) << "written back as version 1";
    }
}

TEST_F(ControllerState, RefusedStreamsChangeNothing)
{
    Bytes trailing = stateBytes(1, 2.0);
    trailing.push_back(0x55);
    Bytes cut = stateBytes(1, 2.0);
    cut.pop_back();
    struct Case
    {
        const char* name;
        Bytes bytes;
        tresult result;
    };
    const Case cases[] = {
        {"empty", {}, kResultFalse},
        {"one byte", {1}, kResultFalse},
        {"version only", int32Bytes(1), kResultFalse},
        {"version and part of the zoom", cut, kResultFalse},
        {"version 0", stateBytes(0, 2.0), kResultFalse},
        {"negative version", stateBytes(-1, 2.0), kResultFalse},
        {"lowest version", stateBytes(std::numeric_limits<int32>::min(), 2.0), kResultFalse},
        {"NaN", stateBytes(1, std::nan("")), kResultFalse},
        {"negative NaN", stateBytes(1, -std::nan("")), kResultFalse},
        {"infinite", stateBytes(1, INFINITY), kResultFalse},
        {"minus infinite", stateBytes(1, -INFINITY), kResultFalse},
        {"bytes after the zoom are not read", trailing, kResultOk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(setState(stateBytes(1, 1.25)), kResultOk);
        EXPECT_EQ(setState(c.bytes), c.result);
        const double expected = c.result == kResultOk ? 2.0 : 1.25;
        EXPECT_EQ(editorSide().getZoomFactor(), expected);
        EXPECT_EQ(state(), stateBytes(1, expected));
    }
    EXPECT_EQ(controller->setState(nullptr), kResultFalse);
    EXPECT_EQ(editorSide().getZoomFactor(), 2.0);
}

// Any content at all: accepted exactly when it holds a version of 1 or more and a finite
// zoom, and then the zoom is that number.
TEST_F(ControllerState, StreamsOfAnyLengthAndContent)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 4000; ++round)
    {
        Bytes bytes(random() % 20);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        if (round % 4 == 0 && bytes.size() >= 4)
            bytes[3] &= 0x7F;  // many positive versions
        if (round % 8 == 0 && bytes.size() >= 12)
            std::memcpy(bytes.data() + 4, doubleBytes(static_cast<double>(random() % 500) / 100.0).data(), 8);

        int32 version = 0;
        double zoom = 0.0;
        const bool acceptable = bytes.size() >= 12 && (std::memcpy(&version, bytes.data(), 4), version >= 1)
                                && (std::memcpy(&zoom, bytes.data() + 4, 8), std::isfinite(zoom));
        const double before = editorSide().getZoomFactor();
        SCOPED_TRACE(round);
        ASSERT_EQ(setState(bytes), acceptable ? kResultOk : kResultFalse);
        ASSERT_EQ(editorSide().getZoomFactor(), acceptable ? zoom : before);
    }
}

// The editor's opening and closing: a controller built without its editor has neither.
TEST_F(ControllerState, AnOpenEditorKeepsItsZoom)
{
    editorSide().didOpen(nullptr);
    EXPECT_EQ(editorSide().getOpenEditorCount(), 1);
    EXPECT_EQ(setState(stateBytes(1, 1.5)), kResultOk);
    EXPECT_EQ(editorSide().getZoomFactor(), 1.0);
    // Refusals stay refusals while open.
    EXPECT_EQ(setState(stateBytes(0, 1.5)), kResultFalse);
    EXPECT_EQ(setState(stateBytes(1, INFINITY)), kResultFalse);

    // Two editors: closing one still leaves one open.
    editorSide().didOpen(nullptr);
    editorSide().willClose(nullptr);
    EXPECT_EQ(setState(stateBytes(1, 2.5)), kResultOk);
    EXPECT_EQ(editorSide().getZoomFactor(), 1.0);

    editorSide().willClose(nullptr);
    EXPECT_EQ(editorSide().getOpenEditorCount(), 0);
    EXPECT_EQ(setState(stateBytes(1, 1.5)), kResultOk);
    EXPECT_EQ(editorSide().getZoomFactor(), 1.5);
}

TEST_F(ControllerState, CloseWithoutOpenNeverCountsBelowZero)
{
    editorSide().willClose(nullptr);
    editorSide().willClose(nullptr);
    EXPECT_EQ(editorSide().getOpenEditorCount(), 0);
    EXPECT_EQ(setState(stateBytes(1, 2.0)), kResultOk);
    EXPECT_EQ(editorSide().getZoomFactor(), 2.0);

    // One open after the stray closes counts as open.
    editorSide().didOpen(nullptr);
    EXPECT_EQ(editorSide().getOpenEditorCount(), 1);
    EXPECT_EQ(setState(stateBytes(1, 3.0)), kResultOk);
    EXPECT_EQ(editorSide().getZoomFactor(), 2.0);
}

TEST_F(ControllerState, TheEditorsOwnZoomIsSavedEvenWhileOpen)
{
    editorSide().didOpen(nullptr);
    editorSide().onZoomChanged(nullptr, 2.5);
    EXPECT_EQ(editorSide().getZoomFactor(), 2.5);
    EXPECT_EQ(state(), stateBytes(1, 2.5));
    editorSide().willClose(nullptr);
    EXPECT_EQ(state(), stateBytes(1, 2.5));
}

TEST_F(ControllerState, GetStateReportsAStreamThatRefusesBytes)
{
    EXPECT_EQ(controller->getState(nullptr), kResultFalse);
    struct Case
    {
        int32 capacity;
        tresult result;
    };
    for (const Case& c : {Case{0, kResultFalse}, Case{3, kResultFalse}, Case{4, kResultFalse},
                          Case{11, kResultFalse}, Case{12, kResultOk}, Case{64, kResultOk}})
    {
        SCOPED_TRACE(c.capacity);
        auto* stream = new ShortStream(c.capacity);
        EXPECT_EQ(controller->getState(stream), c.result);
        if (c.result == kResultOk)
        {
            EXPECT_EQ(stream->bytes, stateBytes(1, 1.0));
        }
        EXPECT_EQ(stream->release(), 0u);
    }
}

}  // namespace
}  // namespace Dravlin::Testing
