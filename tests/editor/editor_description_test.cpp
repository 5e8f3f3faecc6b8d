// The shipped UI description holds every view, picture and font the controller looks up,
// with the classes it expects, and its page selector drives its pages.

#include "tests/ui/offscreen_frame.h"
#include "ui/drawing/fontface.h"
#include "ui/drawing/fontsystem.h"
#include "ui/uidesc/icontroller.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/uidesc/uidescription.h"
#include "ui/views/csegmentbutton.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"
#include "ui/views/cviewswitchcontainer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Dravlin::Testing {
namespace {

using namespace Ui;

// What the description makes, by custom view name, noted while each view lives (a page's
// views go when another page is shown).
struct ViewFacts
{
    std::string kind;
    CRect size;
    std::string parent;
    CCoord backgroundWidth = 0;
};

std::string kindOf(CView* view)
{
    if (dynamic_cast<CTextButton*>(view))
        return "CTextButton";
    if (dynamic_cast<CTextLabel*>(view))
        return "CTextLabel";
    if (dynamic_cast<CSegmentButton*>(view))
        return "CSegmentButton";
    if (dynamic_cast<CViewSwitchContainer*>(view))
        return "CViewSwitchContainer";
    if (dynamic_cast<CViewContainer*>(view))
        return "CViewContainer";
    return "CView";
}

struct Inventory : IController
{
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        customViews.push_back(*attributes.getAttributeValue("custom-view-name"));
        return nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* name = attributes.getAttributeValue("custom-view-name");
        if (name)
        {
            ViewFacts& facts = named[*name];
            facts.kind = kindOf(view);
            facts.size = view->getViewSize();
            facts.backgroundWidth = view->getBackground() ? view->getBackground()->getWidth() : 0;
            living[view] = *name;
        }
        // Children are verified before their container, so they are known by now.
        if (auto* container = dynamic_cast<CViewContainer*>(view); container && name)
        {
            for (uint32_t i = 0; i < container->getNbViews(); ++i)
            {
                const auto child = living.find(container->getView(i));
                if (child != living.end())
                    named[child->second].parent = *name;
            }
        }
        if (auto* pages = dynamic_cast<CViewSwitchContainer*>(view))
        {
            switches.push_back(pages);
            switchControl = *attributes.getAttributeValue("template-switch-control");
        }
        if (auto* control = dynamic_cast<CControl*>(view); control && control->getTag() >= 0)
        {
            auto* segments = dynamic_cast<CSegmentButton*>(control);
            taggedControls.push_back(
                {control->getTag(), segments ? segments->getSegmentNames() : std::vector<std::string>()});
        }
        return view;
    }
    IControlListener* getControlListener(const char*) override { return nullptr; }

    std::vector<std::string> customViews;
    std::map<std::string, ViewFacts> named;
    std::map<CView*, std::string> living;
    std::vector<CViewSwitchContainer*> switches;
    std::vector<std::pair<int32_t, std::vector<std::string>>> taggedControls;
    std::string switchControl;
};

class ShippedDescription : public testing::Test
{
protected:
    void SetUp() override
    {
        description = UIDescription::load(std::string(TONQUIL_RESOURCES_DIR) + "/editor.uidesc");
        ASSERT_TRUE(description);
        ASSERT_TRUE(description->hasTemplate("view"));
        CView* root = description->createView("view", &inventory);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getViewSize(), CRect(0, 0, 640, 478));
        frame = std::make_unique<Ui::Testing::OffscreenFrame>(root->getViewSize());
        (*frame)->addView(root);
        // Show every page once, so that each is built.
        ASSERT_EQ(inventory.switches.size(), 1u);
        for (int32_t page = inventory.switches[0]->getPageCount() - 1; page >= 0; --page)
        {
            inventory.living.clear();
            inventory.switches[0]->setCurrentViewIndex(page);
        }
    }

    bool is(const std::string& name, const std::string& kind) const
    {
        const auto it = inventory.named.find(name);
        return it != inventory.named.end() && it->second.kind == kind;
    }

    std::shared_ptr<UIDescription> description;
    Inventory inventory;
    std::unique_ptr<Ui::Testing::OffscreenFrame> frame;
};

TEST_F(ShippedDescription, HoldsEveryNamedViewWithItsClass)
{
    for (const char* name : {"viewSummaryContainer", "viewChordsScalesContainer"})
        EXPECT_TRUE(is(name, "CViewContainer")) << name;
    for (const char* name : {"lblPressPlay", "lblMidiEventsInfo", "settingsMainTitle", "settingsSubParagraph",
                             "lblVersion", "lblNewVersion"})
        EXPECT_TRUE(is(name, "CTextLabel")) << name;
    for (const char* name : {"btnCheckForUpdates", "btnRight", "btnBottomLeft"})
        EXPECT_TRUE(is(name, "CTextButton")) << name;
    EXPECT_TRUE(inventory.named.count("keyboardBgView"));
    for (int i = 0; i <= 37; ++i)
        EXPECT_TRUE(inventory.named.count("key" + std::to_string(i))) << i;
    for (int i = 0; i <= 26; ++i)
        EXPECT_TRUE(inventory.named.count("blackKey" + std::to_string(i))) << i;
    EXPECT_FALSE(inventory.named.count("key38"));
    EXPECT_FALSE(inventory.named.count("blackKey27"));
    EXPECT_NE(std::find(inventory.customViews.begin(), inventory.customViews.end(), "EventTableView"),
              inventory.customViews.end());
}

TEST_F(ShippedDescription, PageSelectorOnMainModeWithThreePages)
{
    EXPECT_EQ(description->getTagForName(inventory.switchControl.c_str()), 1);
    EXPECT_EQ(inventory.switches[0]->getPageCount(), 3);
    ASSERT_EQ(inventory.taggedControls.size(), 1u) << "one control edits a parameter";
    EXPECT_EQ(inventory.taggedControls[0].first, 1);
    EXPECT_EQ(inventory.taggedControls[0].second,
              (std::vector<std::string>{"EVENTS", "CHORD AND SCALE", "SETTINGS"}));
}

TEST_F(ShippedDescription, KeyOverlaysLieOverTheirKeys)
{
    // The big keyboard starts at note 24: white keys 16 points apart, each black key 5 either
    // side of the line after the white key below it.
    EXPECT_EQ(inventory.named.at("keyboardBgView").backgroundWidth, 608);
    for (int j = 0; j <= 37; ++j)
    {
        const ViewFacts& overlay = inventory.named.at("key" + std::to_string(j));
        EXPECT_EQ(overlay.parent, "keyboardBgView") << j;
        const CRect r = overlay.size;
        EXPECT_GE(r.left, 16 * j) << j;
        EXPECT_LE(r.right, 16 * j + 15) << j;
        EXPECT_GE(r.top, 58) << "below the black keys: " << j;
        EXPECT_LE(r.bottom, 96) << j;
    }
    const int whiteBelow[5] = {0, 1, 3, 4, 5};
    for (int b = 0; b <= 26; ++b)
    {
        const ViewFacts& overlay = inventory.named.at("blackKey" + std::to_string(b));
        EXPECT_EQ(overlay.parent, "keyboardBgView") << b;
        const int line = 16 * (whiteBelow[b % 5] + 7 * (b / 5) + 1);
        const CRect r = overlay.size;
        EXPECT_GE(r.left, line - 5) << b;
        EXPECT_LE(r.right, line + 5) << b;
        EXPECT_LE(r.bottom, 58) << b;
    }
}

TEST_F(ShippedDescription, PicturesLoadAtThreeResolutions)
{
    std::vector<std::string> names = {"midi-icon-blue", "midi-icon-grey", "keyboard-octave"};
    for (const char* colour : {"blue", "green", "yellow", "red"})
    {
        for (const char* shape : {"cf", "dga", "eb", "blackkeys"})
            names.push_back(std::string("keyboard-") + colour + "-" + shape);
    }
    ASSERT_EQ(names.size(), 19u);
    for (const std::string& name : names)
    {
        CBitmap* bitmap = description->getBitmap(name.c_str());
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_EQ(bitmap->resolutionCount(), 3u) << name;
        EXPECT_EQ(bitmap->resolutionFor(3), 3) << name;
    }
}

// The bundle's file that text of this family and style is drawn from.
std::string fileDrawnFrom(const FontSystem& fonts, const std::string& family, int32_t style = kNormalFace)
{
    const FontFace* face = fonts.face(family, style);
    return face ? face->fileName() : std::string();
}

TEST_F(ShippedDescription, FontsAndTheirFamiliesComeFromTheBundle)
{
    for (const char* name :
         {"Chord-Header", "Chord-Name", "Chord-Details", "Table-Summary", "Table-Header", "Table-Body"})
        EXPECT_NE(description->getFont(name), nullptr) << name;
    const auto fonts = description->getFontSystem();
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fileDrawnFrom(*fonts, "PaperMono-Regular"), "Inconsolata.otf");
    EXPECT_EQ(fileDrawnFrom(*fonts, "RocketRegular"), "Inter-Regular.otf");
    EXPECT_EQ(fileDrawnFrom(*fonts, "sans-serif"), "Inter-Regular.otf");
    for (const char* name : {"Chord-Header", "Table-Body", "Table-Summary"})
    {
        const CFontDesc* font = description->getFont(name);
        EXPECT_EQ(fileDrawnFrom(*fonts, font->getName(), font->getStyle()),
                  (font->getStyle() & kBoldFace) ? "Inter-Bold.otf" : "Inter-Regular.otf")
            << name;
    }
}

}  // namespace
}  // namespace Dravlin::Testing
