// The editor of the built module, opened offscreen through the host's interfaces: its pages
// follow "Main Mode" from the host's side, and a click on the page selector edits the
// parameter through the component handler.

#include "processor/plugin_ids.h"
#include "tests/support/temp_folder.h"
#include "tools/host/module_library.h"
#include "tools/host/offscreen_editor.h"
#include "tools/host/plugin_module.h"
#include "tools/host/test_host_application.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "tests/support/heap_use.h"
#include "tests/support/thread_count.h"

#include <windows.h>

#include <filesystem>
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

// What the editor tells the host about parameter edits.
class RecordingComponentHandler : public IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(ParamID id) override
    {
        log.push_back("begin " + std::to_string(id));
        return kResultOk;
    }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
    {
        log.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(ParamID id) override
    {
        log.push_back("end " + std::to_string(id));
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, FUnknown::iid, IComponentHandler)
        QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::string> log;
};

// Colours of the shipped description that tell the pages apart.
const Rgba kSelectedSegment{36, 36, 36, 255};
const Rgba kOtherSegment{17, 17, 17, 255};
const Rgba kTablePanel{42, 42, 42, 255};
const Rgba kButton{36, 36, 36, 255};

class EditorModule : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(module.error(), "");
        controller = module.create<IEditController>(kWrenfoldControllerUID);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
    }
    void TearDown() override
    {
        if (controller)
        {
            controller->setComponentHandler(nullptr);
            controller->terminate();
            EXPECT_EQ(controller->release(), 0u);
        }
    }

    // Which segment of the page selector shows as selected, or -1.
    static int selectedSegment(const OffscreenEditor& editor, double scale = 1)
    {
        int selected = -1;
        for (int i = 0; i < 3; ++i)
        {
            const Rgba colour =
                editor.pixel(static_cast<int>((236 + 129.33 * i + 8) * scale), static_cast<int>(14 * scale));
            if (colour == kSelectedSegment)
                selected = selected < 0 ? i : 99;
            else if (colour != kOtherSegment)
                return -2;
        }
        return selected;
    }
    enum class Page
    {
        Events,
        Chord,
        Settings,
        Unknown,
    };
    static Page shownPage(const OffscreenEditor& editor)
    {
        // The border of the event table's panel, a white key of the big keyboard, a button.
        const bool table = editor.pixel(223, 150) == kTablePanel;
        const Rgba key = editor.pixel(24, 451);
        const bool keyboard = key.red > 200 && key.green > 200 && key.blue > 200;
        const bool button = editor.pixel(226, 285) == kButton;
        if (table + keyboard + button != 1)
            return Page::Unknown;
        return table ? Page::Events : keyboard ? Page::Chord : Page::Settings;
    }

    PluginModule module{TONQUIL_PLUGIN_PATH};
    TestHostApplication host;
    RecordingComponentHandler handler;
    IEditController* controller = nullptr;
};

TEST_F(EditorModule, OpensOffscreenAtItsSize)
{
    OffscreenEditor editor(controller->createView(ViewType::kEditor));
    ASSERT_NE(editor.view(), nullptr);
    EXPECT_EQ(editor.view()->isPlatformTypeSupported(UI_OFFSCREEN_PLATFORM_TYPE), kResultTrue);
    // Each system's own window type alone.
#if defined(_WIN32)
    EXPECT_EQ(editor.view()->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
    EXPECT_EQ(editor.view()->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultFalse);
#else
    EXPECT_EQ(editor.view()->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(editor.view()->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
#endif
    ViewRect size;
    ASSERT_EQ(editor.view()->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 640);
    EXPECT_EQ(size.getHeight(), 478);
    ASSERT_EQ(editor.attach(), kResultOk);
    EXPECT_EQ(editor.render(), 1);
    EXPECT_EQ(editor.width(), 640);
    EXPECT_EQ(editor.height(), 478);
    EXPECT_EQ(selectedSegment(editor), 0);
    EXPECT_EQ(shownPage(editor), Page::Events);
    EXPECT_EQ(editor.render(), 0) << "nothing changed: nothing is drawn";
}

TEST_F(EditorModule, PagesFollowMainModeFromTheHost)
{
    OffscreenEditor editor(controller->createView(ViewType::kEditor));
    ASSERT_EQ(editor.attach(), kResultOk);
    struct Case
    {
        ParamValue value;
        int segment;
        Page page;
    } cases[] = {
        {0.5, 1, Page::Chord}, {1.0, 2, Page::Settings}, {0.0, 0, Page::Events}, {0.5, 1, Page::Chord}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(controller->setParamNormalized(kParamMainMode, c.value), kResultOk);
        editor.render();
        EXPECT_EQ(selectedSegment(editor), c.segment) << c.value;
        EXPECT_EQ(shownPage(editor), c.page) << c.value;
    }
    EXPECT_TRUE(handler.log.empty()) << "a change from the host is not echoed back to it";
}

TEST_F(EditorModule, AClickOnTheSelectorEditsMainModeThroughTheHost)
{
    OffscreenEditor editor(controller->createView(ViewType::kEditor));
    ASSERT_EQ(editor.attach(), kResultOk);
    editor.render();
    editor.click(236 + 129.33 * 2 + 60, 24);
    EXPECT_EQ(handler.log, (std::vector<std::string>{"begin 1", "perform 1 1.000000", "end 1"}));
    EXPECT_EQ(controller->getParamNormalized(kParamMainMode), 1.0);
    editor.render();
    EXPECT_EQ(shownPage(editor), Page::Settings);
    EXPECT_EQ(selectedSegment(editor), 2);

    handler.log.clear();
    editor.click(236 + 60, 24);
    EXPECT_EQ(handler.log, (std::vector<std::string>{"begin 1", "perform 1 0.000000", "end 1"}));
    editor.render();
    EXPECT_EQ(shownPage(editor), Page::Events);
}

TEST_F(EditorModule, OpensAgainAfterRemovalAndAtTheHostsContentScale)
{
    OffscreenEditor editor(controller->createView(ViewType::kEditor));
    ASSERT_EQ(editor.attach(), kResultOk);
    ASSERT_EQ(editor.remove(), kResultOk);
    EXPECT_FALSE(editor.isAttached());
    controller->setParamNormalized(kParamMainMode, 1.0);

    FUnknownPtr<IPlugViewContentScaleSupport> scaling(editor.view());
    ASSERT_TRUE(scaling);
    ASSERT_EQ(scaling->setContentScaleFactor(2), kResultTrue);
    ViewRect size;
    editor.view()->getSize(&size);
    EXPECT_EQ(size.getWidth(), 1280);
    EXPECT_EQ(size.getHeight(), 956);
    ASSERT_EQ(editor.attach(), kResultOk);
    editor.render();
    EXPECT_EQ(editor.width(), 1280);
    EXPECT_EQ(editor.height(), 956);
    EXPECT_EQ(selectedSegment(editor, 2), 2) << "the page shown is the parameter's, at twice the pixels";
}

}  // namespace
}  // namespace Dravlin::Testing

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;

// The pixels of the editor of the module at path, opened offscreen on its chord page (text,
// pictures and the keyboard), and whether it opened.
bool drawChordPage(const std::string& path, std::vector<Rgba>& pixels)
{
    PluginModule module(path);
    if (!module.error().empty())
        return false;
    TestHostApplication host;
    IEditController* controller = module.create<IEditController>(kWrenfoldControllerUID);
    if (!controller || controller->initialize(&host) != kResultOk)
        return false;
    bool opened = false;
    {
        OffscreenEditor editor(controller->createView(ViewType::kEditor));
        controller->setParamNormalized(kParamMainMode, 0.5);
        opened = editor.view() && editor.attach() == kResultOk && editor.render() == 1;
        for (int32 y = 0; opened && y < editor.height(); ++y)
        {
            for (int32 x = 0; x < editor.width(); ++x)
                pixels.push_back(editor.pixel(x, y));
        }
    }
    controller->terminate();
    controller->release();
    return opened;
}

// A bundle may be installed anywhere: in a folder whose name has blanks and letters beyond
// ASCII, the module finds its description, pictures and fonts beside itself as well.
TEST(EditorModuleElsewhere, ABundleInAFolderWithBlanksAndNonAsciiLettersDrawsTheSame)
{
    const fs::path built = fs::u8path(TONQUIL_PLUGIN_PATH).parent_path().parent_path().parent_path();
    const TempFolder base("tonquil-elsewhere");
    const fs::path copy = base.path()
                          / fs::u8path("Plug-ins \xE2\x99\xAB \xC3\x9C"
                                       "ber Gr\xC3\xB6\xC3\x9F"
                                       "e")
                          / "Tonquil.vst3";
    fs::create_directories(copy);
    fs::copy(built, copy, fs::copy_options::recursive);
    const fs::path module = copy / "Contents" / kArchitectureFolder / kModuleFileName;

    // "Plug-ins ♫ Über Größe"
    std::vector<Rgba> original, elsewhere;
    ASSERT_TRUE(drawChordPage(TONQUIL_PLUGIN_PATH, original));
    ASSERT_TRUE(drawChordPage(module.u8string(), elsewhere)) << module.u8string();
    EXPECT_TRUE(original == elsewhere) << "the copy draws its page as the built bundle does";
}

// Loads the module, opens its editor offscreen and draws it, closes it and unloads the
// module again; without the editor, only loads, enters, leaves and unloads the module.
void openAndCloseTheEditorOnce(int round, bool withEditor = true)
{
    PluginModule module(TONQUIL_PLUGIN_PATH);
    ASSERT_EQ(module.error(), "");
    if (!withEditor)
        return;
    TestHostApplication host;
    IEditController* controller = module.create<IEditController>(kWrenfoldControllerUID);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->initialize(&host), kResultOk);
    {
        OffscreenEditor editor(controller->createView(ViewType::kEditor));
        ASSERT_EQ(editor.attach(), kResultOk) << "round " << round;
        EXPECT_EQ(editor.render(), 1);
    }
    controller->terminate();
    EXPECT_EQ(controller->release(), 0u);
}

// Hosts unload a plug-in and load it again within one process (a project closed and
// reopened); the editor's text drawing must survive that. On Linux the leak checker of the
// ASan build sees what is left behind.
TEST(EditorModuleReload, OpensAfterTheModuleWasUnloadedAndLoadedAgain)
{
#if defined(_WIN32)
    // The Windows module carries its drawing libraries: what they make for the editor goes
    // with it. The C and C++ runtimes that every DLL of this compiler carries keep a little
    // (their exception pool among it) each time a DLL of theirs is unloaded, and wine starts
    // a thread of its own: so the rounds with the editor are measured against rounds that
    // only load, enter, leave and unload the module, after a first round of each.
    const std::wstring module = std::filesystem::u8path(TONQUIL_PLUGIN_PATH).wstring();
    struct Growth
    {
        long long heap;
        long long handles;
        long long threads;
    };
    const auto growthOfThreeRounds = [](bool withEditor) {
        openAndCloseTheEditorOnce(0, withEditor);
        const auto heap = static_cast<long long>(heapBytesInUse());
        const auto handles = static_cast<long long>(openHandles());
        const auto threads = static_cast<long long>(threadsOfThisProcess());
        for (int round = 1; round <= 3; ++round)
            openAndCloseTheEditorOnce(round, withEditor);
        return Growth{static_cast<long long>(heapBytesInUse()) - heap,
                      static_cast<long long>(openHandles()) - handles,
                      static_cast<long long>(threadsOfThisProcess()) - threads};
    };
    const Growth bare = growthOfThreeRounds(false);
    const Growth edited = growthOfThreeRounds(true);
    EXPECT_EQ(GetModuleHandleW(module.c_str()), nullptr) << "the module stays loaded";
    std::printf("over three rounds the heap grew by %lld bytes with the editor, %lld without\n", edited.heap,
                bare.heap);
    // What pixman keeps of the drawing routines it picked for the processor, about 1 KB a
    // load, is the drawing libraries' only leftover; a font left behind would be 100 KB and more.
    EXPECT_LT(edited.heap - bare.heap, 3 * 4096);
    EXPECT_LE(edited.handles, bare.handles);
    EXPECT_LE(edited.threads, bare.threads);
#else
    for (int round = 0; round < 3; ++round)
        openAndCloseTheEditorOnce(round);
#endif
}

}  // namespace
}  // namespace Dravlin::Testing
