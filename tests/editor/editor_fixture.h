#pragma once

#include "controller/wrenfold_controller.h"
#include "editor/wrenfold_editor.h"
#include "tools/host/stored_zoom.h"
#include "tools/host/test_host_application.h"
#include "ui/uidesc/resourcefolder.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

namespace Dravlin::Testing {

// The controller made as the factory makes it, initialised, with the bundle's resources of
// this build; the editor it makes is reached as the WrenfoldEditor it is.
class EditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        controller = static_cast<WrenfoldController*>(
            static_cast<Steinberg::Vst::IEditController*>(WrenfoldController::createInstance(nullptr)));
        ASSERT_EQ(controller->initialize(&host), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        controller->terminate();
        EXPECT_EQ(controller->release(), 0u) << "something still holds the controller";
        Ui::setResourceFolder({});
    }

    Steinberg::tresult setStoredZoom(double zoom) { return Testing::setStoredZoom(*controller, zoom); }

    double storedZoom()
    {
        Steinberg::MemoryStream stream;
        EXPECT_EQ(controller->getState(&stream), Steinberg::kResultOk);
        stream.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        Steinberg::IBStreamer reader(&stream, kLittleEndian);
        Steinberg::int32 version = 0;
        double zoom = 0;
        reader.readInt32(version);
        reader.readDouble(zoom);
        return zoom;
    }

    // A new editor, one reference for the caller; null when the controller gives none.
    WrenfoldEditor* makeEditor()
    {
        Steinberg::IPlugView* view = controller->createView(Steinberg::Vst::ViewType::kEditor);
        return view ? dynamic_cast<WrenfoldEditor*>(view) : nullptr;
    }

    static Steinberg::ViewRect viewSize(Steinberg::IPlugView* view)
    {
        Steinberg::ViewRect rect;
        view->getSize(&rect);
        return rect;
    }

    TestHostApplication host;
    WrenfoldController* controller = nullptr;
};

}  // namespace Dravlin::Testing
