// The built plug-in loaded the way a host loads it: dlopen and ModuleEntry (on Windows
// LoadLibraryW and InitDll), GetPluginFactory, both classes created by class id, joined, set
// up and driven; then torn down again.

#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"
#include "tests/integration/connection_proxy.h"
#include "tests/support/message_builder.h"
#include "tests/support/module_library.h"
#include "tests/support/process_data_builder.h"
#include "tests/support/test_host_application.h"
#include "tonquil_version.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include "tests/support/command_output.h"
#include "tests/support/missing_tool.h"

#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;

using GetFactoryFunc = IPluginFactory* (*)();

#if !defined(_WIN32)
// On Windows the module's exports are read from its file by the test that follows the
// Windows tests (tests/integration/windows_module_file_test.sh).
TEST(Module, ExportsTheModuleInterfaceOnly)
{
    const std::string symbols =
        commandOutput("nm -D --defined-only '" TONQUIL_PLUGIN_PATH "' | awk '{print $3}' | sort");
    EXPECT_EQ(symbols, "GetPluginFactory\nModuleEntry\nModuleExit\n");
}
#endif

const fs::path& modulePath()
{
    static const fs::path path = fs::u8path(TONQUIL_PLUGIN_PATH);
    return path;
}

TEST(Module, BundleLayout)
{
    const fs::path& module = modulePath();
    EXPECT_EQ(module.filename(), kModuleFileName);
    EXPECT_EQ(module.parent_path().filename(), kArchitectureFolder);
    const fs::path contents = module.parent_path().parent_path();
    EXPECT_EQ(contents.filename(), "Contents");
    EXPECT_EQ(contents.parent_path().filename(), "Tonquil.vst3");
    EXPECT_TRUE(fs::is_regular_file(contents / "Resources" / "editor.uidesc"));
}

class LoadedModule : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        handle = loadModule(TONQUIL_PLUGIN_PATH, error);
        ASSERT_TRUE(handle) << modulePath() << ": " << error;
        getFactory = moduleFunction<GetFactoryFunc>(handle, "GetPluginFactory");
        ASSERT_TRUE(getFactory);
        ASSERT_TRUE(enterModule(handle));
    }
    void TearDown() override
    {
        if (handle)
        {
            EXPECT_TRUE(exitModule(handle));
            EXPECT_TRUE(unloadModule(handle));
        }
    }

    // Both classes created by class id through the module's factory, as a host does.
    void createAndInitializeBoth(IComponent*& component, IEditController*& controller)
    {
        IPtr<IPluginFactory> factory = owned(getFactory());
        ASSERT_TRUE(factory);
        ASSERT_EQ(factory->createInstance(kWrenfoldProcessorUID, IComponent::iid,
                                          reinterpret_cast<void**>(&component)),
                  kResultOk);
        ASSERT_EQ(factory->createInstance(kWrenfoldControllerUID, IEditController::iid,
                                          reinterpret_cast<void**>(&controller)),
                  kResultOk);
        ASSERT_EQ(component->initialize(&host), kResultOk);
        ASSERT_EQ(controller->initialize(&host), kResultOk);
    }

    TestHostApplication host;
    ModuleHandle handle = nullptr;
    GetFactoryFunc getFactory = nullptr;
};

TEST_F(LoadedModule, ModuleEntryNests)
{
    EXPECT_TRUE(enterModule(handle));
    EXPECT_TRUE(exitModule(handle));
    // The fixture's exit is the matching last one; one more would have no entry to close.
}

TEST_F(LoadedModule, FactoryListsBothClasses)
{
    IPtr<IPluginFactory> factory = owned(getFactory());
    ASSERT_TRUE(factory);
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Dravlin");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    ASSERT_EQ(factory->countClasses(), 2);

    FUnknownPtr<IPluginFactory2> factory2(factory);
    ASSERT_TRUE(factory2);
    PClassInfo2 processor, controller;
    ASSERT_EQ(factory2->getClassInfo2(0, &processor), kResultOk);
    ASSERT_EQ(factory2->getClassInfo2(1, &controller), kResultOk);
    EXPECT_EQ(FUID::fromTUID(processor.cid), kWrenfoldProcessorUID);
    EXPECT_STREQ(processor.name, "Tonquil");
    EXPECT_STREQ(processor.category, "Audio Module Class");
    EXPECT_STREQ(processor.subCategories, "Instrument");
    EXPECT_STREQ(processor.version, kVersionText);
    EXPECT_STREQ(processor.sdkVersion, "VST 3.8.0");
    EXPECT_EQ(FUID::fromTUID(controller.cid), kWrenfoldControllerUID);
    EXPECT_STREQ(controller.name, "TonquilController");
    EXPECT_STREQ(controller.category, "Component Controller Class");
}

TEST_F(LoadedModule, RecordsAndAnswersThroughTheHostsWiring)
{
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    createAndInitializeBoth(component, controller);
    ASSERT_TRUE(component && controller);

    // The processor names the controller class it pairs with.
    TUID controllerCid;
    ASSERT_EQ(component->getControllerClassId(controllerCid), kResultOk);
    EXPECT_EQ(FUID::fromTUID(controllerCid), kWrenfoldControllerUID);

    FUnknownPtr<IConnectionPoint> processorPoint(component);
    FUnknownPtr<IConnectionPoint> controllerPoint(controller);
    ASSERT_TRUE(processorPoint && controllerPoint);
    ConnectionProxy toController(controllerPoint, {kAttrSummaryData, kAttrResponseData, kAttrNotesInfo});
    ConnectionProxy toProcessor(processorPoint, {});
    ASSERT_EQ(processorPoint->connect(&toController), kResultOk);
    ASSERT_EQ(controllerPoint->connect(&toProcessor), kResultOk);

    // The controller learns the processor's state.
    MemoryStream state;
    ASSERT_EQ(component->getState(&state), kResultOk);
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller->setComponentState(&state), kResultOk);

    FUnknownPtr<IAudioProcessor> processor(component);
    ASSERT_TRUE(processor);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    ASSERT_EQ(processor->setProcessing(true), kNotImplemented);

    // A controller mapped through the host's MIDI mapping, then notes.
    FUnknownPtr<IMidiMapping> mapping(controller);
    ASSERT_TRUE(mapping);
    ParamID modWheel = 0;
    ASSERT_EQ(mapping->getMidiControllerAssignment(0, 0, 1, modWheel), kResultTrue);

    ProcessDataBuilder block(512);
    block.setSampleRate(48000.0).setTempo(120.0).setPlaying(true).setNumSamples(512);
    for (int b = 0; b < 4; ++b)
    {
        block.inputParameterChanges().addPoint(modWheel, 0, (b * 20) / 127.0);
        block.inputEvents().add(makeNoteOn(10, static_cast<int16>(60 + b), 0.8f, 0, b));
        block.inputEvents().add(makeNoteOff(400, static_cast<int16>(60 + b), 0.0f, 0, b));
        block.input32(0)[5] = 0.5f;
        ASSERT_EQ(processor->process(block.data()), kResultOk);
        EXPECT_EQ(block.output32(0)[5], 0.5f);
        block.nextBlock();
    }

    EXPECT_EQ(toController.count(kMsgNotesInfo), 4u);
    EXPECT_EQ(toController.count(kMsgSummaryUpdate), 4u);
    EXPECT_EQ(toController.last(kAttrNotesInfo), std::vector<uint8_t>(128, 0));
    const auto rows = toController.last(kAttrSummaryData);
    ASSERT_EQ(rows.size(), kSummaryRowSize);
    size_t pos = 0;
    const int64 start = readTakeInt64(rows.data(), rows.size(), pos);
    const int64 eventCount = readTakeInt64(rows.data(), rows.size(), pos);
    EXPECT_EQ(eventCount, 7 + 4 * 3);

    // Asked as the controller asks, through the host's wiring.
    EXPECT_EQ(MessageBuilder(host, kMsgRecRequest).setInt(kAttrStartTime, start).sendTo(toProcessor),
              kResultFalse);
    ASSERT_EQ(toController.count(kMsgRecResponse), 1u);
    const auto payload = toController.last(kAttrResponseData);
    const Take take = deserializeTake(payload.data(), payload.size());
    EXPECT_EQ(take.startTime, start);
    ASSERT_EQ(take.events.size(), static_cast<size_t>(eventCount));
    EXPECT_EQ(take.events[7].bytes, (std::vector<uint8_t>{0xB0, 1, 0}));
    EXPECT_EQ(take.events[8].bytes, (std::vector<uint8_t>{0x90, 60, 102}));

#if defined(_WIN32)
    // midicsv is a Linux program: the test that runs after the Windows ones reads this file.
    const fs::path file = fs::u8path(TONQUIL_WINDOWS_TAKE_FILE);
    fs::create_directories(file.parent_path());
    fs::remove(file);
#else
    const fs::path file =
        fs::temp_directory_path() / ("tonquil-module-" + std::to_string(::getpid()) + ".mid");
#endif
    MessageBuilder(host, kMsgSummarySave)
        .setInt(kAttrStartTime, start)
        .setBinaryText(kAttrFileLocation, file.u8string())
        .sendTo(toProcessor);
    ASSERT_TRUE(fs::exists(file));
#if !defined(_WIN32)
    // An independent reader accepts the file (midicsv is one of the test packages).
    const std::string midicsv = Testing::findOnPath("midicsv");
    if (midicsv.empty())
        TONQUIL_MISSING_TOOL("midicsv (Debian package midicsv)");
    const std::string csv = commandOutput(midicsv + " '" + file.string() + "'");
    EXPECT_NE(csv.find("Note_on_c, 0, 60, 102"), std::string::npos) << csv;
    EXPECT_NE(csv.find("End_track"), std::string::npos) << csv;
    fs::remove(file);
#endif

    // Teardown in the host's order.
    EXPECT_EQ(component->setActive(false), kResultOk);
    processorPoint->disconnect(&toController);
    controllerPoint->disconnect(&toProcessor);
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    processor = nullptr;
    processorPoint = nullptr;
    controllerPoint = nullptr;
    mapping = nullptr;
    EXPECT_EQ(controller->release(), 0u);
    EXPECT_EQ(component->release(), 0u);
    EXPECT_EQ(host.liveMessages(), 0);
}

// Many hosts hand each component the other's own connection point.
TEST_F(LoadedModule, ComponentsJoinedDirectly)
{
    IComponent* component = nullptr;
    IEditController* controller = nullptr;
    createAndInitializeBoth(component, controller);
    ASSERT_TRUE(component && controller);
    {
        FUnknownPtr<IConnectionPoint> processorPoint(component);
        FUnknownPtr<IConnectionPoint> controllerPoint(controller);
        ASSERT_EQ(processorPoint->connect(controllerPoint), kResultOk);
        ASSERT_EQ(controllerPoint->connect(processorPoint), kResultOk);

        FUnknownPtr<IAudioProcessor> processor(component);
        ProcessSetup setup{kRealtime, kSample64, 256, 44100.0};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component->setActive(true), kResultOk);
        ProcessDataBuilder block(256, kSample64);
        block.setPlaying(true).setNumSamples(256);
        block.inputEvents().add(makeNoteOn(0, 64, 1.0f, 0, 1));
        block.input64(1)[3] = 0.25;
        // The messages go straight into the controller's notify, within process.
        ASSERT_EQ(processor->process(block.data()), kResultOk);
        EXPECT_EQ(block.output64(1)[3], 0.25);
        EXPECT_EQ(host.liveMessages(), 0);

        // And a request from the controller's side is answered back into it at once.
        EXPECT_EQ(MessageBuilder(host, kMsgRecRequest).setInt(kAttrStartTime, 0).sendTo(*processorPoint),
                  kResultFalse);

        EXPECT_EQ(component->setActive(false), kResultOk);
        processorPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(processorPoint);
    }
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(controller->release(), 0u);
    EXPECT_EQ(component->release(), 0u);
    EXPECT_EQ(host.createdMessages() > 0, true);
    EXPECT_EQ(host.liveMessages(), 0);
}

}  // namespace
}  // namespace Dravlin::Testing
