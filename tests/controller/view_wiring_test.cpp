// The views of the description wired into the controller, and the pictures and fonts that
// follow their pages.

#include "controller/key_overlay_name.h"
#include "tests/controller/editor_controller_fixture.h"

#include "ui/uidesc/iuidescription.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/views/cdatabrowser.h"
#include "ui/views/cscrollbar.h"

#include <map>

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

TEST(KeyOverlayNames, ReadLikeTheCLibraryReadsNumbers)
{
    struct Case
    {
        const char* name;
        KeyOverlay kind;
        int32_t index;
    } cases[] = {
        {"key12", KeyOverlay::White, 12},
        {"key0", KeyOverlay::White, 0},
        {"key37", KeyOverlay::White, 37},
        {"key07", KeyOverlay::White, 7},
        {"key7a", KeyOverlay::White, 7},
        {"key+7", KeyOverlay::White, 7},
        {"key 7", KeyOverlay::White, 7},
        {"key \t-0", KeyOverlay::White, 0},
        {"blackKey3", KeyOverlay::Black, 3},
        {"blackKey26", KeyOverlay::Black, 26},
        {"key", KeyOverlay::None, -1},
        {"blackKey", KeyOverlay::None, -1},
        {"key38", KeyOverlay::None, -1},
        {"key-1", KeyOverlay::None, -1},
        {"blackKey27", KeyOverlay::None, -1},
        {"keyX", KeyOverlay::None, -1},
        {"key99999999999", KeyOverlay::None, -1},
        {"key2147483648", KeyOverlay::None, -1},
        {"key+", KeyOverlay::None, -1},
        {"Key5", KeyOverlay::None, -1},
        {"keyboardBgView", KeyOverlay::None, -1},
        {"blackKey-3", KeyOverlay::None, -1},
    };
    for (const Case& c : cases)
    {
        const KeyOverlayName parsed = parseKeyOverlayName(c.name);
        EXPECT_EQ(parsed.kind, c.kind) << c.name;
        if (c.kind != KeyOverlay::None)
        {
            EXPECT_EQ(parsed.index, c.index) << c.name;
        }
    }
}

// A description that counts what it is asked for and holds only the pictures it was given.
class CountingDescription : public Ui::IUIDescription
{
public:
    Ui::CBitmap* getBitmap(const char* name) const override
    {
        ++bitmapRequests[name];
        const auto it = bitmaps.find(name);
        return it == bitmaps.end() ? nullptr : it->second.get();
    }
    Ui::CFontDesc* getFont(const char* name) const override
    {
        ++fontRequests[name];
        const auto it = fonts.find(name);
        return it == fonts.end() ? nullptr : it->second.get();
    }
    bool getColor(const char*, Ui::CColor&) const override { return false; }
    int32_t getTagForName(const char*) const override { return -1; }

    std::map<std::string, Ui::SharedPointer<Ui::CBitmap>> bitmaps;
    std::map<std::string, Ui::SharedPointer<Ui::CFontDesc>> fonts;
    mutable std::map<std::string, int> bitmapRequests;
    mutable std::map<std::string, int> fontRequests;
};

class ViewWiring : public EditorControllerTest
{
protected:
    // The controller's verifyView for a view of the given name, as the editor calls it.
    Ui::CView* verify(Ui::CView* view, const char* name)
    {
        Ui::UIAttributes attributes;
        if (name)
            attributes.setAttribute("custom-view-name", name);
        return controller->verifyView(view, attributes, &description, nullptr);
    }
    template <typename View>
    Ui::SharedPointer<View> make()
    {
        return Ui::owned(new View(Ui::CRect(0, 0, 10, 10)));
    }

    CountingDescription description;
};

TEST_F(ViewWiring, NamedViewsOfTheirClassAreWiredAndTheOthersLeftAsTheyAre)
{
    auto right = Ui::owned(new Ui::CTextButton(Ui::CRect(0, 0, 10, 10)));
    EXPECT_EQ(verify(right, "btnRight"), right.get());
    EXPECT_EQ(controller->btnRight, right.get());
    EXPECT_EQ(right->getTitle(), "HELP") << "each settings view gets its text as it is wired";

    auto shouting = Ui::owned(new Ui::CTextButton(Ui::CRect(0, 0, 10, 10)));
    verify(shouting, "BTNRIGHT");
    EXPECT_EQ(controller->btnRight, right.get());

    auto notALabel = make<Ui::CView>();
    verify(notALabel, "lblVersion");
    EXPECT_EQ(controller->lblVersion, nullptr) << "a view of another class is not wired";

    auto label = Ui::owned(new Ui::CTextLabel(Ui::CRect(0, 0, 10, 10), "old"));
    verify(label, "lblNewVersion");
    EXPECT_EQ(label->getText(), "") << "the update label starts empty";

    for (const char* name : {"key12", "key07", "blackKey3"})
    {
        auto key = make<Ui::CView>();
        verify(key, name);
        EXPECT_FALSE(key->isVisible()) << name;
    }
    EXPECT_NE(controller->whiteKeyViews[12], nullptr);
    EXPECT_NE(controller->whiteKeyViews[7], nullptr);
    EXPECT_NE(controller->blackKeyViews[3], nullptr);
    for (const char* name : {"key38", "key-1", "blackKey27", "keyX", "key99999999999", "key", "blackKey"})
    {
        auto key = make<Ui::CView>();
        EXPECT_EQ(verify(key, name), key.get()) << name;
        EXPECT_TRUE(key->isVisible()) << name << " is not wired and keeps its look";
    }

    // The table's rows when the controller got a take before the table was made.
    controller->displayedTake = takeWith(42, 40);
    Ui::UIAttributes attributes;
    Ui::SharedPointer<Ui::CView> table =
        Ui::owned(controller->createCustomView("EventTableView", attributes, &description, nullptr));
    auto* browser = dynamic_cast<Ui::CDataBrowser*>(table.get());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getViewSize(), Ui::CRect(0, 0, 420, 300));
    EXPECT_EQ(browser->getStyle(), 534);
    EXPECT_EQ(browser->getBackgroundColor(), Ui::CColor(20, 20, 20, 255));
    ASSERT_NE(browser->getVerticalScrollbar(), nullptr);
    EXPECT_EQ(browser->getVerticalScrollbar()->getScrollerColor(), Ui::CColor(200, 200, 200, 200));
    EXPECT_EQ(controller->tableDelegate->dbGetNumRows(browser), 40);
    SingleEventTableDelegate* delegate = controller->tableDelegate;
    EXPECT_EQ(controller->createCustomView("EventTable", attributes, &description, nullptr), nullptr);
    EXPECT_EQ(controller->createCustomView(nullptr, attributes, &description, nullptr), nullptr);
    EXPECT_EQ(controller->tableDelegate, delegate) << "any other name leaves the table as it was";
}

TEST_F(ViewWiring, ResourcesFollowTheirPagesAndAreLoadedAgain)
{
    for (const char* name : {"midi-icon-blue", "midi-icon-grey", "keyboard-octave", "keyboard-red-cf"})
        description.bitmaps[name] =
            Ui::CBitmap::loadPng({{1, std::string(TONQUIL_RESOURCES_DIR) + "/pictures/" + name + ".png"}});
    for (const char* name : {"Chord-Header", "Chord-Name", "Chord-Details", "Table-Summary"})
        description.fonts[name] = Ui::makeOwned<Ui::CFontDesc>("Inter", 12);

    auto list = make<Ui::CViewContainer>();
    auto chords = make<Ui::CViewContainer>();
    verify(list, "viewSummaryContainer");
    verify(chords, "viewChordsScalesContainer");
    EXPECT_TRUE(controller->iconSelected && controller->tableSummaryFont && controller->chordHeaderFont);
    EXPECT_TRUE(controller->keyboardBitmaps.octave);
    EXPECT_TRUE(controller->keyboardBitmaps.cf.at(3)) << "red";
    EXPECT_FALSE(controller->keyboardBitmaps.cf.at(0)) << "blue is missing from this description";

    controller->viewRemoved(list);
    EXPECT_EQ(controller->summaryContainer, nullptr);
    EXPECT_FALSE(controller->iconSelected || controller->iconUnselected || controller->tableSummaryFont);
    EXPECT_TRUE(controller->chordHeaderFont) << "the chord page's fonts stay";
    controller->viewRemoved(chords);
    EXPECT_FALSE(controller->keyboardBitmaps.octave);
    EXPECT_TRUE(controller->keyboardBitmaps.cf.empty());
    EXPECT_FALSE(controller->chordHeaderFont || controller->chordNameFont || controller->chordDetailsFont);

    verify(make<Ui::CView>(), nullptr);
    EXPECT_TRUE(controller->iconSelected && controller->chordHeaderFont && controller->keyboardBitmaps.octave)
        << "the next view of any kind loads them again";
    auto stranger = make<Ui::CView>();
    controller->viewRemoved(stranger);  // never wired: nothing changes
    EXPECT_TRUE(controller->iconSelected);
}

TEST_F(ViewWiring, WithoutTheOctavePictureEveryViewAsksForTheKeyboardAgain)
{
    for (int i = 0; i < 3; ++i)
        verify(make<Ui::CView>(), nullptr);
    EXPECT_EQ(description.bitmapRequests["keyboard-octave"], 3);
    EXPECT_EQ(description.bitmapRequests["keyboard-yellow-dga"], 3);
    EXPECT_EQ(description.bitmapRequests["midi-icon-blue"], 3) << "an absent picture is asked for again";
}

TEST_F(ViewWiring, TheEditorsOwnViewsForgetThemselvesWhenTheyGo)
{
    openEditor();
    showPage(1.0);
    EXPECT_NE(controller->btnCheckForUpdates, nullptr);
    EXPECT_EQ(controller->summaryContainer, nullptr) << "the events page went with the switch";
    showPage(0.5);
    EXPECT_EQ(controller->btnCheckForUpdates, nullptr);
    EXPECT_NE(controller->chordsScalesContainer, nullptr);
    EXPECT_NE(controller->keyboardBgView, nullptr);
    for (Ui::CView* key : controller->whiteKeyViews)
        EXPECT_NE(key, nullptr);
    closeEditor();
    EXPECT_EQ(controller->chordsScalesContainer, nullptr);
    for (Ui::CView* key : controller->blackKeyViews)
        EXPECT_EQ(key, nullptr);
    ASSERT_NE(controller->tableDelegate, nullptr) << "the last table's delegate stays";
    controller->displayedTake = takeWith(7, 3);
    controller->showTakeInTable();
    EXPECT_EQ(controller->tableDelegate->getTake().events.size(), 3u)
        << "and takes the take while no editor is open";
}

}  // namespace
}  // namespace Dravlin::Testing
