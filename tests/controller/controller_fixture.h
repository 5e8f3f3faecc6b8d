#pragma once

#include "controller/wrenfold_controller.h"
#include "processor/plugin_ids.h"
#include "tests/support/tchar_text.h"
#include "tests/support/test_host_application.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Dravlin::Testing {

using Bytes = std::vector<uint8_t>;

inline Bytes streamBytes(Steinberg::MemoryStream& stream)
{
    const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
    return Bytes(data, data + stream.getSize());
}

// The controller as a host sees it: made by its create function and used only through the
// interfaces it answers. The concrete object is reached only for the editor's callbacks,
// which the editor (not the host) makes.
class ControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        unknown = WrenfoldController::createInstance(nullptr);
        ASSERT_NE(unknown, nullptr);
        ASSERT_EQ(unknown->queryInterface(Steinberg::Vst::IEditController::iid,
                                          reinterpret_cast<void**>(&controller)),
                  Steinberg::kResultOk);
        ASSERT_EQ(
            unknown->queryInterface(Steinberg::Vst::IMidiMapping::iid, reinterpret_cast<void**>(&mapping)),
            Steinberg::kResultOk);
        ASSERT_EQ(unknown->queryInterface(Steinberg::Vst::INoteExpressionController::iid,
                                          reinterpret_cast<void**>(&expressions)),
                  Steinberg::kResultOk);
        if (initializeInSetUp)
            initialize();
    }

    void TearDown() override
    {
        if (initialized)
        {
            EXPECT_EQ(controller->terminate(), Steinberg::kResultOk);
        }
        if (expressions)
            expressions->release();
        if (mapping)
            mapping->release();
        if (controller)
            controller->release();
        if (unknown)
        {
            EXPECT_EQ(unknown->release(), 0u) << "something still holds the controller";
        }
    }

    void initialize()
    {
        ASSERT_EQ(controller->initialize(&host), Steinberg::kResultOk);
        initialized = true;
    }

    // The editor's callbacks, which are not part of any host interface.
    WrenfoldController& editorSide() { return *static_cast<WrenfoldController*>(controller); }

    Steinberg::tresult setState(Bytes bytes)
    {
        Steinberg::MemoryStream stream(bytes.data(), static_cast<Steinberg::TSize>(bytes.size()));
        return controller->setState(&stream);
    }

    Steinberg::tresult setComponentState(Bytes bytes)
    {
        Steinberg::MemoryStream stream(bytes.data(), static_cast<Steinberg::TSize>(bytes.size()));
        return controller->setComponentState(&stream);
    }

    Bytes state()
    {
        Steinberg::MemoryStream stream;
        EXPECT_EQ(controller->getState(&stream), Steinberg::kResultOk);
        return streamBytes(stream);
    }

    bool initializeInSetUp = true;
    TestHostApplication host;
    Steinberg::FUnknown* unknown = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IMidiMapping* mapping = nullptr;
    Steinberg::Vst::INoteExpressionController* expressions = nullptr;
    bool initialized = false;
};

}  // namespace Dravlin::Testing
