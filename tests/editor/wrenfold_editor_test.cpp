// The editor's size rule: zoom and content scale to pixels, host resizes back to a zoom,
// and the zoom travelling through the controller and its state.

#include "tests/editor/editor_fixture.h"
#include "ui/offscreen/offscreenwindow.h"
#include "ui/views/cframe.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

struct Size
{
    int32 width, height;
};

Size sizeOf(const ViewRect& rect)
{
    return {rect.getWidth(), rect.getHeight()};
}

TEST_F(EditorTest, OnlyTheEditorViewIsMade)
{
    for (const char* name : {"Editor", "editor2", "", "view"})
        EXPECT_EQ(controller->createView(name), nullptr) << name;
    EXPECT_EQ(controller->createView(nullptr), nullptr);
    IPtr<IPlugView> view = Steinberg::owned(controller->createView("editor"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->canResize(), kResultTrue);
}

TEST_F(EditorTest, SizeFollowsTheStoredZoomClampedIntoRange)
{
    struct Case
    {
        double zoom;
        Size size;
        double editorZoom;
    } cases[] = {
        {1, {640, 478}, 1},   {1.5, {960, 717}, 1.5}, {3, {1920, 1434}, 3},
        {0.5, {640, 478}, 1}, {0.2, {640, 478}, 1},   {4, {1920, 1434}, 3},
        {7, {1920, 1434}, 3}, {-1, {640, 478}, 1},    {1.0009, {641, 478}, (641 + 0.000001) * 0.0015625},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(setStoredZoom(c.zoom), kResultOk);
        IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
        ASSERT_TRUE(editor);
        const Size size = sizeOf(viewSize(editor));
        EXPECT_EQ(size.width, c.size.width) << c.zoom;
        EXPECT_EQ(size.height, c.size.height) << c.zoom;
        EXPECT_DOUBLE_EQ(editor->getZoomFactor(), c.editorZoom) << c.zoom;
        EXPECT_GE(editor->getZoom(), 1.0);
        EXPECT_LE(editor->getZoom(), 3.0);
        EXPECT_DOUBLE_EQ(storedZoom(), c.zoom) << "the controller keeps what was stored";
    }
}

TEST_F(EditorTest, ContentScaleBeforeOpeningScalesTheSize)
{
    struct Case
    {
        float scale;
        double zoom;
        Size size;
    } cases[] = {
        {1.25f, 1, {800, 597}}, {2, 1, {1280, 956}}, {2, 1.5, {1920, 1434}}, {1.5f, 3, {2880, 2151}}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(setStoredZoom(c.zoom), kResultOk);
        IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->setContentScaleFactor(c.scale), kResultTrue);
        const Size size = sizeOf(viewSize(editor));
        EXPECT_EQ(size.width, c.size.width) << c.scale << " " << c.zoom;
        EXPECT_EQ(size.height, c.size.height) << c.scale << " " << c.zoom;
        EXPECT_EQ(editor->getZoom(), c.zoom) << "the zoom itself stays";
    }
}

TEST_F(EditorTest, SizeConstraintKeepsTheWidthInRangeAndTheHeightToIt)
{
    struct Case
    {
        float scale;
        Size proposed;
        Size result;
    } cases[] = {
        {1, {500, 900}, {640, 478}},    {1, {2000, 100}, {1920, 1434}}, {1.25f, {1000, 10}, {1000, 746}},
        {1.1f, {700, 700}, {704, 525}}, {1, {5440, 0}, {1920, 1434}},   {2, {5440, 0}, {3840, 2868}},
        {1, {-300, 5}, {640, 478}},     {1, {960, 0}, {960, 717}},
    };
    for (const Case& c : cases)
    {
        IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
        editor->setContentScaleFactor(c.scale);
        ViewRect rect(10, 20, 10 + c.proposed.width, 20 + c.proposed.height);
        ASSERT_EQ(editor->checkSizeConstraint(&rect), kResultOk);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.getWidth(), c.result.width) << c.scale << " " << c.proposed.width;
        EXPECT_EQ(rect.getHeight(), c.result.height) << c.scale << " " << c.proposed.width;
    }
    IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
    EXPECT_EQ(editor->checkSizeConstraint(nullptr), kResultFalse);
    EXPECT_EQ(editor->onSize(nullptr), kResultFalse);
}

// The editor attached offscreen for the length of a test step.
class OpenEditor
{
public:
    explicit OpenEditor(WrenfoldEditor* editor)
    : editor(editor)
    {
        window.structSize = sizeof(window);
        opened = editor->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE);
    }
    ~OpenEditor()
    {
        if (opened == kResultOk)
            editor->removed();
    }
    tresult opened;
    WrenfoldEditor* editor;
    UiOffscreenWindow window{};
};

TEST_F(EditorTest, HostResizeTurnsIntoTheZoomTheControllerStores)
{
    IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
    {
        OpenEditor open(editor);
        ASSERT_EQ(open.opened, kResultOk);
        EXPECT_EQ(controller->getOpenEditorCount(), 1);

        ViewRect rect(0, 0, 800, 597);
        ASSERT_EQ(editor->checkSizeConstraint(&rect), kResultOk);
        ASSERT_EQ(editor->onSize(&rect), kResultTrue);
        EXPECT_DOUBLE_EQ(editor->getZoomFactor(), 800 * 0.0015625);
        EXPECT_DOUBLE_EQ(storedZoom(), 1.25);
        EXPECT_DOUBLE_EQ(editor->getFrame()->getZoom(), 1.25);
        int32_t width = 0, height = 0;
        open.window.getPixelSize(open.window.window, &width, &height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 597);

        // A loaded state does not change the zoom of an open editor.
        ASSERT_EQ(setStoredZoom(2.5), kResultOk);
        EXPECT_DOUBLE_EQ(storedZoom(), 1.25);
    }
    EXPECT_EQ(controller->getOpenEditorCount(), 0);
    IPtr<WrenfoldEditor> next = Steinberg::owned(makeEditor());
    EXPECT_EQ(sizeOf(viewSize(next)).width, 800) << "the next editor opens at the stored zoom";
    ASSERT_EQ(setStoredZoom(2.5), kResultOk);
    IPtr<WrenfoldEditor> third = Steinberg::owned(makeEditor());
    EXPECT_EQ(sizeOf(viewSize(third)).width, 1600);
}

TEST_F(EditorTest, ContentScaleWhileOpenRescalesTheFrameAndAsksForTheSize)
{
    IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
    OpenEditor open(editor);
    ASSERT_EQ(open.opened, kResultOk);
    ASSERT_EQ(editor->setContentScaleFactor(2), kResultTrue);
    EXPECT_DOUBLE_EQ(editor->getFrame()->getZoom(), 2);
    EXPECT_EQ(sizeOf(viewSize(editor)).width, 1280);
    EXPECT_EQ(sizeOf(viewSize(editor)).height, 956);
    EXPECT_DOUBLE_EQ(editor->getZoomFactor(), 1) << "the zoom stays 1 at the new scale";
    EXPECT_EQ(editor->setContentScaleFactor(std::numeric_limits<float>::quiet_NaN()), kResultFalse);
    EXPECT_EQ(editor->setContentScaleFactor(0), kResultFalse);
}

TEST_F(EditorTest, AttachedTwiceOrOnAnUnknownPlatformFails)
{
    IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
    EXPECT_EQ(editor->isPlatformTypeSupported(UI_OFFSCREEN_PLATFORM_TYPE), kResultTrue);
#if defined(_WIN32)
    EXPECT_EQ(editor->isPlatformTypeSupported("HWND"), kResultTrue);
#else
    EXPECT_EQ(editor->isPlatformTypeSupported("HWND"), kResultFalse);
#endif
    EXPECT_EQ(editor->isPlatformTypeSupported(nullptr), kResultFalse);
    // Not a window: no HWND, on Windows either.
    UiOffscreenWindow window{};
    window.structSize = sizeof(window);
    EXPECT_EQ(editor->attached(&window, "HWND"), kResultFalse);
    OpenEditor open(editor);
    ASSERT_EQ(open.opened, kResultOk);
    UiOffscreenWindow second{};
    second.structSize = sizeof(second);
    EXPECT_EQ(editor->attached(&second, UI_OFFSCREEN_PLATFORM_TYPE), kResultFalse);
    EXPECT_EQ(controller->getOpenEditorCount(), 1);
}

TEST_F(EditorTest, NoDescriptionLeavesTheEditorClosed)
{
    Ui::setResourceFolder("/nonexistent");
    IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
    ASSERT_TRUE(editor) << "the view is made; only opening it fails";
    UiOffscreenWindow window{};
    window.structSize = sizeof(window);
    EXPECT_EQ(editor->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE), kResultFalse);
    EXPECT_EQ(window.window, nullptr);
    EXPECT_EQ(controller->getOpenEditorCount(), 0);
}

TEST_F(EditorTest, MalformedDescriptionsLeaveTheEditorClosed)
{
    const std::string folder = testing::TempDir() + "tonquil-bad-descriptions";
    std::filesystem::create_directories(folder);
    for (const char* text : {"{ not json", "[1, 2]", R"({"templates": {"page": {"class": "CView"}}})",
                             R"({"templates": {"view": {"class": "NoSuchView"}}})"})
    {
        std::ofstream(folder + "/editor.uidesc") << text;
        Ui::setResourceFolder(folder);
        IPtr<WrenfoldEditor> editor = Steinberg::owned(makeEditor());
        ASSERT_TRUE(editor);
        UiOffscreenWindow window{};
        window.structSize = sizeof(window);
        EXPECT_EQ(editor->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE), kResultFalse) << text;
        EXPECT_EQ(controller->getOpenEditorCount(), 0);
        EXPECT_EQ(sizeOf(viewSize(editor)).width, 640) << "the size rule holds all the same";
    }
}

}  // namespace
}  // namespace Dravlin::Testing
