// A take list row: how it draws, what a click and a press do, and its drag-out file name.

#include "editor/summary_row_view.h"
#include "editor/take_file_requester.h"
#include "platform/temp_directory.h"
#include "tests/ui/offscreen_frame.h"

#include "ui/offscreen/offscreenwindow.h"
#include "ui/views/dragging.h"
#include "ui/views/icontrollistener.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <regex>
#include <string>
#include <vector>

namespace Dravlin::Testing {
namespace {

using namespace Ui;

// Both listener and file writer, as the controller is; remembers what it was asked.
struct FakeController : IControlListener, TakeFileRequester
{
    void valueChanged(CControl* control) override { clicked.push_back(control); }
    void requestSaveTake(const TakeSummary& summary, std::string path) override
    {
        saved.push_back({summary.startTime, path});
        dragsWhenSaved = drags ? drags->size() : 0;
    }
    std::vector<CControl*> clicked;
    std::vector<std::pair<int64_t, std::string>> saved;
    const std::vector<std::vector<uint8_t>>* drags = nullptr;
    size_t dragsWhenSaved = 0;
};

struct ListenerOnly : IControlListener
{
    void valueChanged(CControl*) override { ++clicks; }
    int clicks = 0;
};

// A frame in an image whose host takes drags, as the offscreen window offers it.
class RowFrame
{
public:
    RowFrame()
    : frame(new CFrame(CRect(0, 0, 220, 80)))
    {
        window.structSize = sizeof(window);
        window.host = this;
        window.startDrag = [](void* host, int32_t type, const void* data, uint32_t size) {
            auto* self = static_cast<RowFrame*>(host);
            const auto* bytes = static_cast<const uint8_t*>(data);
            self->dragTypes.push_back(type);
            self->drags.emplace_back(bytes, bytes + size);
            return 1;
        };
        frame->setFontSystem(Ui::Testing::testFonts());
        frame->open(&window, PlatformType::Offscreen);
        frame->setBackgroundColor(CColor(20, 20, 20));
    }
    ~RowFrame() { frame->close(); }

    CColor pixel(int x, int y)
    {
        auto* image = static_cast<OffscreenPlatformFrame*>(frame->getPlatformFrame());
        image->render();
        cairo_surface_t* surface = image->surface();
        cairo_surface_flush(surface);
        uint32_t argb = 0;
        std::memcpy(
            &argb,
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
        return CColor((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
    }
    bool anyPixelIn(const CRect& rect, const CColor& colour)
    {
        pixel(0, 0);
        for (int y = static_cast<int>(rect.top); y < rect.bottom; ++y)
        {
            for (int x = static_cast<int>(rect.left); x < rect.right; ++x)
            {
                if (pixel(x, y) == colour)
                    return true;
            }
        }
        return false;
    }

    CFrame* frame;
    UiOffscreenWindow window{};
    std::vector<int32_t> dragTypes;
    std::vector<std::vector<uint8_t>> drags;
};

SharedPointer<CBitmap> solidIcon(int width, int height, const CColor& colour)
{
    const std::string path = testing::TempDir() + "row-icon.png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return CBitmap::loadPng({{1, path}});
}

const TakeSummary kTake{1700000000123, 42, 3.5};

TEST(SummaryRow, ClickLeftOfTheIconSelectsPressOnItDrags)
{
    RowFrame frame;
    FakeController controller;
    controller.drags = &frame.drags;
    auto* row = new SummaryRowView(CRect(0, 0, 200, 62), &controller, 3, kTake, kSystemFont, nullptr, false);
    frame.frame->addView(row);

    CPoint at148(148, 30);
    EXPECT_EQ(row->onMouseDown(at148, CButtonState(kLButton)), kMouseEventHandled);
    ASSERT_EQ(controller.clicked.size(), 1u);
    EXPECT_EQ(controller.clicked[0], row);
    EXPECT_TRUE(controller.saved.empty());

    CPoint justRight(148.5, 30);
    EXPECT_EQ(row->onMouseDown(justRight, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_EQ(controller.clicked.size(), 1u);
    ASSERT_EQ(controller.saved.size(), 1u);
    EXPECT_EQ(controller.saved[0].first, kTake.startTime);
    EXPECT_EQ(controller.saved[0].second, row->tempFilePath);
    EXPECT_EQ(controller.dragsWhenSaved, 0u) << "the file is written before the drag starts";
    ASSERT_EQ(frame.drags.size(), 1u);
    EXPECT_EQ(frame.dragTypes[0], IDataPackage::kFilePath);
    std::vector<uint8_t> expected(row->tempFilePath.begin(), row->tempFilePath.end());
    expected.push_back(0);
    EXPECT_EQ(frame.drags[0], expected) << "the UTF-8 path with its terminating zero";
}

TEST(SummaryRow, OnlyTheLeftButtonAloneActsWhateverTheModifiers)
{
    RowFrame frame;
    FakeController controller;
    auto* row = new SummaryRowView(CRect(0, 0, 200, 62), &controller, 0, kTake, kSystemFont, nullptr, false);
    frame.frame->addView(row);
    struct Case
    {
        int32_t buttons;
        bool acts;
    } cases[] = {
        {kRButton, false},
        {kMButton, false},
        {kButton4, false},
        {kButton5, false},
        {kLButton | kRButton, false},
        {0, false},
        {kLButton | kShift, true},
        {kLButton | kControl, true},
        {kLButton | kDoubleClick, true},
        {kLButton | kAlt, true},
    };
    for (const Case& c : cases)
    {
        controller.clicked.clear();
        CPoint where(20, 20);
        const CMouseEventResult result = row->onMouseDown(where, CButtonState(c.buttons));
        EXPECT_EQ(result, c.acts ? kMouseEventHandled : kMouseEventNotImplemented) << c.buttons;
        EXPECT_EQ(controller.clicked.size(), c.acts ? 1u : 0u) << c.buttons;
        CPoint icon(170, 20);
        controller.saved.clear();
        row->onMouseDown(icon, CButtonState(c.buttons));
        EXPECT_EQ(controller.saved.size(), c.acts ? 1u : 0u) << c.buttons;
    }
}

TEST(SummaryRow, WithoutAControllerAClickIsTakenAndNothingHappens)
{
    RowFrame frame;
    ListenerOnly listener;
    auto* row = new SummaryRowView(CRect(0, 0, 200, 62), &listener, 0, kTake, kSystemFont, nullptr, false);
    auto* orphan = new SummaryRowView(CRect(0, 0, 200, 62), nullptr, 0, kTake, kSystemFont, nullptr, false);
    frame.frame->addView(row);
    frame.frame->addView(orphan);
    CPoint icon(170, 20), text(20, 20);
    EXPECT_EQ(row->onMouseDown(icon, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_TRUE(frame.drags.empty()) << "a listener that writes no files starts no drag";
    EXPECT_EQ(row->onMouseDown(text, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_EQ(listener.clicks, 1);
    EXPECT_EQ(orphan->onMouseDown(text, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_EQ(orphan->onMouseDown(icon, CButtonState(kLButton)), kMouseEventHandled);
    EXPECT_TRUE(frame.drags.empty());
}

TEST(SummaryRow, EachRowHasAFileNameOfItsOwnThatItsCopiesShare)
{
    const std::regex name("vstMIDI\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.mid");
    SharedPointer<SummaryRowView> first =
        owned(new SummaryRowView(CRect(0, 0, 200, 62), nullptr, 0, kTake, kSystemFont, nullptr, false));
    SharedPointer<SummaryRowView> second =
        owned(new SummaryRowView(CRect(0, 0, 200, 62), nullptr, 0, kTake, kSystemFont, nullptr, false));
    const std::string folder = Platform::tempDirectoryPath();
    ASSERT_EQ(first->tempFilePath.compare(0, folder.size(), folder), 0);
    EXPECT_TRUE(std::regex_match(first->tempFilePath.substr(folder.size()), name)) << first->tempFilePath;
    EXPECT_NE(first->tempFilePath, second->tempFilePath) << "the same take, another row: another file";
    SharedPointer<CView> copy = owned(first->newCopy());
    auto* copied = dynamic_cast<SummaryRowView*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->tempFilePath, first->tempFilePath);
    EXPECT_EQ(copied->summary.startTime, kTake.startTime);
}

TEST(SummaryRow, DrawsItsBoxTextsAndIconInTheirPlaces)
{
    const CColor red(255, 0, 0);
    SharedPointer<CBitmap> icon = solidIcon(10, 12, red);
    SharedPointer<CFontDesc> font = makeOwned<CFontDesc>("Inter", 13, kBoldFace);
    struct Case
    {
        bool selected;
        CColor frameColour, countColour;
    } cases[] = {{true, CColor(0, 100, 150), CColor(0, 206, 255)},
                 {false, CColor(76, 76, 76), CColor(102, 102, 102)}};
    for (const Case& c : cases)
    {
        RowFrame frame;
        frame.frame->addView(
            new SummaryRowView(CRect(0, 0, 200, 62), nullptr, 0, kTake, font, icon, c.selected));
        EXPECT_EQ(frame.pixel(1, 31), c.frameColour) << "the frame, 2 wide on the box's edge";
        EXPECT_EQ(frame.pixel(198, 31), c.frameColour);
        EXPECT_EQ(frame.pixel(100, 4), CColor(36, 36, 36)) << "the box";
        EXPECT_EQ(frame.pixel(0, 0), CColor(20, 20, 20)) << "the rounded corner shows what lies below";
        EXPECT_TRUE(frame.anyPixelIn(CRect(11, 11, 192, 27), c.countColour)) << "the event count";
        EXPECT_FALSE(frame.anyPixelIn(CRect(11, 30, 192, 46), c.countColour));
        EXPECT_TRUE(frame.anyPixelIn(CRect(11, 30, 192, 46), CColor(191, 191, 191))) << "the start time";
        // The icon centred on (170, 31): 10 x 12 from (165, 25).
        EXPECT_EQ(frame.pixel(165, 25), red);
        EXPECT_EQ(frame.pixel(174, 36), red);
        EXPECT_NE(frame.pixel(164, 31), red);
        EXPECT_NE(frame.pixel(175, 31), red);
    }
}

}  // namespace
}  // namespace Dravlin::Testing
