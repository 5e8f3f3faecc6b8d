// The built module's processor and controller joined as a host joins them, directly or
// through its proxies; the audio thread plays notes while the UI thread runs the editor,
// offscreen. A take is dragged out of the take list as a Standard MIDI File.

#include "processor/plugin_ids.h"
#include "tests/integration/connection_proxy.h"
#include "tests/support/command_output.h"
#include "tests/support/event_list.h"
#include "tests/support/offscreen_editor.h"
#include "tests/support/plugin_module.h"
#include "tests/support/process_data_builder.h"
#include "tests/support/test_host_application.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;

class EditorPages : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Drag-out files go to a temporary folder whose name needs quoting and UTF-8, one of
        // this test's own (the tests run in parallel processes).
        std::string pattern =
            (fs::path(testing::TempDir()) / "tonquil drag \xc3\xa9t\xc3\xa9 XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tmp = pattern;
        ::setenv("TMPDIR", tmp.c_str(), 1);

        ASSERT_EQ(module.error(), "");
        component = module.create<IComponent>(kWrenfoldProcessorUID);
        controller = module.create<IEditController>(kWrenfoldControllerUID);
        ASSERT_TRUE(component && controller);
        ASSERT_EQ(component->initialize(&host), kResultOk);
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        processorPoint = FUnknownPtr<IConnectionPoint>(component);
        controllerPoint = FUnknownPtr<IConnectionPoint>(controller);
        if (GetParam())
        {
            toController = std::make_unique<ConnectionProxy>(controllerPoint, std::vector<std::string>{});
            toProcessor = std::make_unique<ConnectionProxy>(processorPoint, std::vector<std::string>{});
            processorPoint->connect(toController.get());
            controllerPoint->connect(toProcessor.get());
        }
        else
        {
            processorPoint->connect(controllerPoint);
            controllerPoint->connect(processorPoint);
        }
        processor = FUnknownPtr<IAudioProcessor>(component);
        ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component->setActive(true), kResultOk);
    }
    void TearDown() override
    {
        component->setActive(false);
        processorPoint->disconnect(GetParam() ? static_cast<IConnectionPoint*>(toController.get())
                                              : controllerPoint.get());
        controllerPoint->disconnect(GetParam() ? static_cast<IConnectionPoint*>(toProcessor.get())
                                               : processorPoint.get());
        controller->terminate();
        component->terminate();
        processor = nullptr;
        processorPoint = nullptr;
        controllerPoint = nullptr;
        EXPECT_EQ(controller->release(), 0u);
        EXPECT_EQ(component->release(), 0u);
        ::unsetenv("TMPDIR");
        fs::remove_all(tmp);
    }

    // The audio thread: blocks of the transport rolling with a few notes in each.
    void play(int blocks)
    {
        std::thread audio([&] {
            ProcessDataBuilder block(512);
            block.setSampleRate(48000.0).setTempo(120.0).setPlaying(true).setNumSamples(512);
            for (int b = 0; b < blocks; ++b)
            {
                block.inputEvents().add(makeNoteOn(10, static_cast<int16>(60 + b % 12), 0.8f, 0, b));
                block.inputEvents().add(makeNoteOff(400, static_cast<int16>(60 + b % 12), 0.0f, 0, b));
                processor->process(block.data());
                block.nextBlock();
            }
        });
        audio.join();
    }

    fs::path tmp;
    PluginModule module{TONQUIL_PLUGIN_PATH};
    TestHostApplication host;
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    FUnknownPtr<IConnectionPoint> processorPoint;
    FUnknownPtr<IConnectionPoint> controllerPoint;
    FUnknownPtr<IAudioProcessor> processor;
    std::unique_ptr<ConnectionProxy> toController;
    std::unique_ptr<ConnectionProxy> toProcessor;
};

TEST_P(EditorPages, ATakeDragsOutAsAMidiFile)
{
    OffscreenEditor editor(controller->createView(ViewType::kEditor));
    ASSERT_EQ(editor.attach(), kResultOk);
    play(8);
    // The UI thread catches up: the take list is built, the newest take asked for and shown.
    for (int i = 0; i < 3; ++i)
        editor.idle();
    editor.render();

    // Row 0 of the take list lies at (12, 61) in the editor; its icon at the right.
    editor.mouseDown(185, 92);
    editor.mouseUp(185, 92);
    ASSERT_EQ(editor.drags().size(), 1u) << "a press on the icon starts a drag";
    const OffscreenEditor::Drag drag = editor.drags()[0];  // a copy: more drags follow
    EXPECT_EQ(drag.type, 0) << "a file path";
    ASSERT_FALSE(drag.bytes.empty());
    EXPECT_EQ(drag.bytes.back(), 0) << "with its terminating zero";
    const std::string path(reinterpret_cast<const char*>(drag.bytes.data()));
    EXPECT_TRUE(drag.fileExisted) << "the file is there before the drag starts";
    EXPECT_EQ(fs::path(path).parent_path(), tmp) << "in the temporary folder, by its UTF-8 name";
    const std::string csv = commandOutput("midicsv '" + path + "'");
    const auto count = [&csv](const std::string& what) {
        int found = 0;
        for (size_t at = csv.find(what); at != std::string::npos; at = csv.find(what, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Note_on_c"), 8) << csv;
    EXPECT_EQ(count("Note_off_c"), 8) << csv;

    // The same row again writes the same file.
    editor.mouseDown(185, 92);
    ASSERT_EQ(editor.drags().size(), 2u);
    EXPECT_EQ(editor.drags()[1].bytes, drag.bytes);
    EXPECT_EQ(editor.remove(), kResultOk);
}

INSTANTIATE_TEST_SUITE_P(Connections, EditorPages, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ThroughProxies" : "Directly";
                         });

}  // namespace
}  // namespace Dravlin::Testing
