// Reading UI descriptions and building views from their templates.

#include "tests/ui/offscreen_frame.h"
#include "ui/uidesc/icontroller.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/uidesc/uidescription.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"
#include "ui/views/cviewswitchcontainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ui::Testing {
namespace {

std::shared_ptr<UIDescription> parse(const std::string& text)
{
    return UIDescription::parse(text, testing::TempDir());
}

// Logs what building asks of a controller; makes a view of its own for "custom".
struct RecordingController : IController
{
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* name = attributes.getAttributeValue("custom-view-name");
        log.push_back("create " + *name);
        return *name == "custom" ? new CTextLabel(CRect(0, 0, 1, 1), "mine") : nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* name = attributes.getAttributeValue("custom-view-name");
        log.push_back("verify " + (name ? *name : std::string("-")));
        return view;
    }
    IControlListener* getControlListener(const char* name) override
    {
        log.push_back(std::string("listener ") + name);
        return nullptr;
    }
    std::vector<std::string> log;
};

TEST(UIDescription, RefusesWhatIsNotADescription)
{
    for (const char* text : {"", "[]", "{", "null", "{\"templates\": 3}x", "\"view\""})
        EXPECT_FALSE(parse(text)) << text;
    EXPECT_FALSE(UIDescription::load("/nonexistent/editor.uidesc"));

    const auto empty = parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasTemplate("view"));
    EXPECT_EQ(empty->createView("view", nullptr), nullptr);
}

TEST(UIDescription, ResourcesByNameAndNullForWhatItLacks)
{
    const auto description = parse(R"({
        "bitmaps": {"missing": "pictures/none.png", "bad": 7},
        "fonts": {"Head": {"family": "Inter", "size": 14, "style": "bold italic"},
                  "NoSize": {"family": "Inter"}, "Huge": {"family": "Inter", "size": 1e9}},
        "colors": {"accent": "#00ceff", "clear": "#01020304", "wrong": "#12"},
        "control-tags": {"Mode": 1, "Negative": -4, "Text": "2"}
    })");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->getBitmap("missing"), nullptr) << "an unreadable picture is absent";
    EXPECT_EQ(description->getBitmap("bad"), nullptr);
    EXPECT_EQ(description->getBitmap("unknown"), nullptr);
    EXPECT_EQ(description->getBitmap(nullptr), nullptr);

    CFontDesc* head = description->getFont("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getName(), "Inter");
    EXPECT_EQ(head->getSize(), 14);
    EXPECT_EQ(head->getStyle(), kBoldFace | kItalicFace);
    EXPECT_EQ(description->getFont("NoSize"), nullptr);
    EXPECT_EQ(description->getFont("Huge"), nullptr);
    EXPECT_EQ(description->getFont("unknown"), nullptr);

    CColor color;
    ASSERT_TRUE(description->getColor("accent", color));
    EXPECT_EQ(color, CColor(0, 206, 255, 255));
    ASSERT_TRUE(description->getColor("clear", color));
    EXPECT_EQ(color, CColor(1, 2, 3, 4));
    EXPECT_TRUE(description->getColor("#ffffff80", color));
    EXPECT_EQ(color, CColor(255, 255, 255, 128));
    EXPECT_FALSE(description->getColor("wrong", color));
    EXPECT_FALSE(description->getColor("unknown", color));

    EXPECT_EQ(description->getTagForName("Mode"), 1);
    EXPECT_EQ(description->getTagForName("Negative"), -1);
    EXPECT_EQ(description->getTagForName("Text"), -1);
}

TEST(UIDescription, BuildsTheTreeAskingTheControllerOnTheWay)
{
    const auto description = parse(R"({
        "control-tags": {"Mode": 1},
        "templates": {"view": {"class": "CViewContainer", "origin": "0, 0", "size": "300, 200",
            "background-color": "#141414", "children": [
                {"class": "CTextLabel", "custom-view-name": "label", "origin": "10, 20", "size": "100, 30",
                 "title": "Hello", "text-alignment": "left"},
                {"class": "CView", "custom-view-name": "custom", "origin": "5, 6", "size": "7, 8"},
                {"class": "NoSuchView", "children": [{"class": "CView", "custom-view-name": "lost"}]},
                {"class": "CTextButton", "custom-view-name": "button", "control-tag": "Mode",
                 "origin": "oops", "size": "50, 20", "title": "GO", "round-radius": "many"}
            ]}}
    })");
    ASSERT_TRUE(description);
    RecordingController controller;
    SharedPointer<CView> root = owned(description->createView("view", &controller));
    ASSERT_TRUE(root);
    auto* container = dynamic_cast<CViewContainer*>(root.get());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getViewSize(), CRect(0, 0, 300, 200));
    EXPECT_EQ(container->getBackgroundColor(), CColor(20, 20, 20));
    ASSERT_EQ(container->getNbViews(), 3u) << "the unknown class is left out with its children";

    auto* label = dynamic_cast<CTextLabel*>(container->getView(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getViewSize(), CRect(10, 20, 110, 50));
    EXPECT_EQ(label->getText(), "Hello");
    EXPECT_EQ(label->getHoriAlign(), kLeftText);

    auto* custom = dynamic_cast<CTextLabel*>(container->getView(1));
    ASSERT_NE(custom, nullptr) << "the controller's own view takes the place";
    EXPECT_EQ(custom->getText(), "mine");
    EXPECT_EQ(custom->getViewSize(), CRect(5, 6, 12, 14)) << "and the description places it";

    auto* button = dynamic_cast<CTextButton*>(container->getView(2));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getViewSize(), CRect(0, 0, 50, 20)) << "an origin that does not parse is ignored";
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_EQ(button->getTitle(), "GO");

    EXPECT_EQ(controller.log,
              (std::vector<std::string>{"create label", "verify label", "create custom", "verify custom",
                                        "create button", "listener Mode", "verify button", "verify -"}))
        << "children are verified before their container";
}

TEST(UIDescription, PagesAreBuiltWhenShown)
{
    const auto description = parse(R"({
        "templates": {
            "view": {"class": "CViewSwitchContainer", "size": "100, 100", "template-names": "A, B, Missing"},
            "A": {"class": "CView", "custom-view-name": "a", "size": "10, 10"},
            "B": {"class": "CView", "custom-view-name": "b", "size": "20, 20"}}
    })");
    ASSERT_TRUE(description);
    RecordingController controller;
    auto* pages = dynamic_cast<CViewSwitchContainer*>(description->createView("view", &controller));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageCount(), 3);
    EXPECT_EQ(controller.log, (std::vector<std::string>{"verify -"}));

    OffscreenFrame frame(CRect(0, 0, 100, 100));
    frame->addView(pages);
    EXPECT_EQ(controller.log.back(), "verify a");
    pages->setCurrentViewIndex(1);
    EXPECT_EQ(controller.log.back(), "verify b");
    pages->setCurrentViewIndex(2);
    EXPECT_EQ(pages->getNbViews(), 0u) << "a page without a template shows nothing";
}

// Pages are built later than the views around them, each by a request of its own; a
// template must still never be built inside itself, and the depth counts across pages.
TEST(UIDescription, PagesThatListTheirOwnTemplateStayEmpty)
{
    const auto description = parse(R"({
        "templates": {
            "view": {"class": "CViewSwitchContainer", "size": "100, 100", "template-names": "Page"},
            "Page": {"class": "CViewContainer", "size": "100, 100", "children": [
                {"class": "CViewSwitchContainer", "size": "100, 100", "template-names": "Page, Other"}]},
            "Other": {"class": "CView", "custom-view-name": "other", "size": "10, 10"}}
    })");
    ASSERT_TRUE(description);
    RecordingController controller;
    auto* outer = dynamic_cast<CViewSwitchContainer*>(description->createView("view", &controller));
    ASSERT_NE(outer, nullptr);
    OffscreenFrame frame(CRect(0, 0, 100, 100));
    frame->addView(outer);
    ASSERT_EQ(outer->getNbViews(), 1u) << "the page itself is built once";
    auto* page = dynamic_cast<CViewContainer*>(outer->getView(0));
    ASSERT_NE(page, nullptr);
    auto* inner = dynamic_cast<CViewSwitchContainer*>(page->getView(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getNbViews(), 0u) << "the page inside itself is left empty";
    inner->setCurrentViewIndex(1);
    EXPECT_EQ(inner->getNbViews(), 1u) << "its other pages are built";
    EXPECT_EQ(controller.log.back(), "verify other");
    inner->setCurrentViewIndex(0);
    EXPECT_EQ(inner->getNbViews(), 0u);
}

TEST(UIDescription, DepthCountsAcrossPages)
{
    // A chain of distinct templates, each a page switch showing the next.
    std::string text = R"({"templates": {)";
    const int count = 500;
    for (int i = 0; i < count; ++i)
        text += "\"T" + std::to_string(i) + R"(": {"class": "CViewSwitchContainer", "size": "10, 10", )"
                + R"("template-names": "T)" + std::to_string(i + 1) + "\"},";
    text += R"("T500": {"class": "CView"}}})";
    const auto description = parse(text);
    ASSERT_TRUE(description);
    OffscreenFrame frame(CRect(0, 0, 10, 10));
    frame->addView(description->createView("T0", nullptr));
    int levels = 0;
    CView* view = frame->getView(0);
    while (auto* pages = dynamic_cast<CViewSwitchContainer*>(view))
    {
        ++levels;
        view = pages->getNbViews() ? pages->getView(0) : nullptr;
    }
    EXPECT_LE(levels, 66);
    EXPECT_GT(levels, 32) << "a sensible depth is still built";
}

TEST(UIDescription, DeepNestingEndsTheTree)
{
    std::string text = R"({"templates": {"view": )";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        text += R"({"class": "CViewContainer", "children": [)";
    text += R"({"class": "CView"})";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    text += "}}";
    const auto description = parse(text);
    ASSERT_TRUE(description);
    SharedPointer<CView> root = owned(description->createView("view", nullptr));
    ASSERT_TRUE(root);
    int levels = 0;
    for (CView* view = root; auto* container = dynamic_cast<CViewContainer*>(view); ++levels)
        view = container->getView(0);
    EXPECT_LE(levels, 66);
}

TEST(UIAttributes, StrictParsing)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    } doubles[] = {{"1.5", 1.5},       {" -2 ", -2},          {"1e3", 1000},         {"1,5", std::nullopt},
                   {"", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"3x", std::nullopt}};
    for (const Case& c : doubles)
        EXPECT_EQ(parseDouble(c.text), c.value) << c.text;
    EXPECT_EQ(parseInteger("2147483647"), 2147483647);
    EXPECT_EQ(parseInteger("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(parseInteger("2147483648"), std::nullopt);
    EXPECT_EQ(parseInteger("+7"), 7);
    EXPECT_EQ(parseInteger("7a"), std::nullopt);
    EXPECT_EQ(parsePoint("3, 4"), CPoint(3, 4));
    EXPECT_EQ(parsePoint("3"), std::nullopt);
    EXPECT_EQ(parsePoint("1, 2, 3"), std::nullopt);
    EXPECT_EQ(parseColor("#0a0B0c"), CColor(10, 11, 12, 255));
    EXPECT_EQ(parseColor("0a0b0c"), std::nullopt);
    EXPECT_EQ(parseColor("#0g0000"), std::nullopt);
}

}  // namespace
}  // namespace Ui::Testing
