// The whole editor through the host's view interface, its delegate calls counted: every view
// it builds is removed again, with its page or with the editor.

#include "tests/editor/editor_fixture.h"
#include "ui/offscreen/offscreenwindow.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/views/cview.h"

#include <set>

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

// Tells every view the editor verifies to report its removal here.
struct RemovalLog : Ui::ViewListenerAdapter
{
    void viewRemoved(Ui::CView* view) override
    {
        view->unregisterViewListener(this);
        live.erase(view);
        ++removed;
    }
    void viewWillDelete(Ui::CView* view) override { live.erase(view); }
    std::set<Ui::CView*> live;
    int removed = 0;
};

class CountingController : public WrenfoldController
{
public:
    Ui::CView* createCustomView(const char* name, const Ui::UIAttributes& attributes,
                                const Ui::IUIDescription* description, Ui::VST3Editor* editor) override
    {
        ++customViews;
        return WrenfoldController::createCustomView(name, attributes, description, editor);
    }
    Ui::CView* verifyView(Ui::CView* view, const Ui::UIAttributes& attributes,
                          const Ui::IUIDescription* description, Ui::VST3Editor* editor) override
    {
        ++verified;
        view->registerViewListener(&removals);
        removals.live.insert(view);
        return WrenfoldController::verifyView(view, attributes, description, editor);
    }
    void didOpen(Ui::VST3Editor* editor) override
    {
        ++opened;
        WrenfoldController::didOpen(editor);
    }
    void willClose(Ui::VST3Editor* editor) override
    {
        ++closed;
        WrenfoldController::willClose(editor);
    }
    void onZoomChanged(Ui::VST3Editor* editor, double zoom) override
    {
        zooms.push_back(zoom);
        WrenfoldController::onZoomChanged(editor, zoom);
    }

    int customViews = 0, verified = 0, opened = 0, closed = 0;
    std::vector<double> zooms;
    RemovalLog removals;
};

class EditorLifecycle : public testing::Test
{
protected:
    void SetUp() override
    {
        Ui::setResourceFolder(TONQUIL_RESOURCES_DIR);
        controller = new CountingController();
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        window.structSize = sizeof(window);
    }
    void TearDown() override
    {
        controller->terminate();
        EXPECT_EQ(controller->release(), 0u);
        Ui::setResourceFolder({});
    }

    TestHostApplication host;
    CountingController* controller = nullptr;
    UiOffscreenWindow window{};
};

TEST_F(EditorLifecycle, EveryViewBuiltIsRemovedWithItsPageOrTheEditor)
{
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE), kResultOk);
    EXPECT_EQ(controller->opened, 1);
    EXPECT_EQ(controller->closed, 0);
    EXPECT_EQ(controller->customViews, 4) << "the events page's named views";
    const int firstPage = controller->verified;
    EXPECT_GT(firstPage, 10);

    controller->setParamNormalized(1, 0.5);
    // The page, its three labels, the take list, the table and the four strips of its frame.
    const int eventsPage = 1 + 3 + 1 + 1 + 4;
    EXPECT_EQ(controller->removals.removed, eventsPage) << "the events page and its views went";
    const int chordPage = controller->verified - firstPage;
    EXPECT_EQ(chordPage, 1 + 1 + 1 + 38 + 27) << "page, rows container, keyboard and 65 overlays";
    controller->setParamNormalized(1, 1.0);
    EXPECT_EQ(controller->removals.removed, eventsPage + chordPage);

    ViewRect size(0, 0, 800, 597);
    ASSERT_EQ(view->onSize(&size), kResultTrue);
    EXPECT_EQ(controller->zooms, (std::vector<double>{1.25}));

    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(controller->closed, 1);
    EXPECT_EQ(controller->getOpenEditorCount(), 0);
    EXPECT_EQ(controller->removals.removed, controller->verified) << "every view built was removed";
    EXPECT_TRUE(controller->removals.live.empty());

    // Attached again, the editor builds everything anew.
    const int before = controller->verified;
    ASSERT_EQ(view->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE), kResultOk);
    EXPECT_GT(controller->verified, before);
    EXPECT_EQ(controller->opened, 2);
    ASSERT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(controller->removals.removed, controller->verified);
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(EditorLifecycle, ReleasedWithoutRemovalStillLetsGoOfEverything)
{
    IPlugView* view = controller->createView("editor");
    ASSERT_EQ(view->attached(&window, UI_OFFSCREEN_PLATFORM_TYPE), kResultOk);
    // A host that releases an attached view; the sanitizer build shows nothing leaks.
    EXPECT_EQ(view->release(), 0u);
    EXPECT_TRUE(controller->removals.live.empty());
    EXPECT_EQ(window.window, nullptr);
}

}  // namespace
}  // namespace Dravlin::Testing
