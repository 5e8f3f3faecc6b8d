// The toolkit's X11 window under an Xvfb of the test's own: what it draws and when, the
// input the views hear from the pointer, its size, and what it gives back when closed.

#include "tests/support/x11/process_counts.h"
#include "tests/ui/x11/x11_frame_fixture.h"

#include <xcb/xcb.h>

#include <cstring>

namespace Ui::Testing {
namespace {

const CColor kRed(200, 30, 30);
const CColor kBlue(30, 30, 200);
const CColor kGreen(30, 200, 30);

TEST_F(X11FrameTest, DrawsOnlyWhatIsInvalidAtItsScaleAndNothingWhenIdle)
{
    CFrame* frame = openFrame(CRect(0, 0, 200, 100), 2);
    ASSERT_NE(frame, nullptr);
    auto* left = new ProbeView(CRect(0, 0, 100, 100), kRed);
    auto* right = new ProbeView(CRect(100, 0, 200, 100), kBlue);
    frame->addView(left);
    frame->addView(right);
    settle(frame);
    int x, y, width, height;
    ASSERT_TRUE(client->geometry(window(frame).window(), x, y, width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(pixelAt(frame, 100, 100), kRed);
    EXPECT_EQ(pixelAt(frame, 300, 100), kBlue);
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 1);

    const uint64_t framesBefore = window(frame).framesDrawn();
    loop.runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(window(frame).framesDrawn(), framesBefore) << "nothing changed: no frame";
    EXPECT_EQ(left->draws + right->draws, 2);

    right->setColour(kGreen);
    settle(frame);
    EXPECT_EQ(window(frame).framesDrawn(), framesBefore + 1);
    EXPECT_EQ(right->draws, 2);
    EXPECT_EQ(left->draws, 1) << "the view outside the invalid rectangle is not drawn";
    EXPECT_EQ(pixelAt(frame, 300, 100), kGreen);
    EXPECT_EQ(pixelAt(frame, 100, 100), kRed);
}

TEST_F(X11FrameTest, ButtonsWheelAndModifiersReachTheViewInPoints)
{
    CFrame* frame = openFrame(CRect(0, 0, 300, 100), 2, 0, 0);
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 300, 100), kBlue);
    frame->addView(probe);
    settle(frame);

    struct Case
    {
        uint8_t button;
        uint32_t modifierKey;  // keysym held during the click, 0 for none
        std::string kind;
        int32_t buttons;
        float distance;
    };
    const Case cases[] = {
        {1, 0, "down", kLButton, 0},
        {2, 0, "down", kMButton, 0},
        {3, 0, "down", kRButton, 0},
        {8, 0, "down", kButton4, 0},
        {9, 0, "down", kButton5, 0},
        {1, 0xffe1 /* Shift_L */, "down", kLButton | kShift, 0},
        {1, 0xffe3 /* Control_L */, "down", kLButton | kControl, 0},
        {4, 0, "wheel", 0, 1},
        {5, 0, "wheel", 0, -1},
    };
    int column = 0;
    for (const Case& c : cases)
    {
        // Each click well away from the last, so that none is a double click.
        const int px = 20 + 60 * column++;
        probe->events.clear();
        if (c.modifierKey)
            client->keyDown(c.modifierKey);
        client->click(px, 50, c.button);
        if (c.modifierKey)
            client->keyUp(c.modifierKey);
        ASSERT_TRUE(waitForEvents(probe, c.kind == "wheel" ? 1 : 2)) << "button " << int(c.button);
        const ProbeView::Event& first = probe->events.front();
        EXPECT_EQ(first.kind, c.kind) << "button " << int(c.button);
        EXPECT_EQ(first.buttons, c.buttons) << "button " << int(c.button);
        EXPECT_EQ(first.distance, c.distance);
        EXPECT_DOUBLE_EQ(first.where.x, px / 2.0) << "pixels become points";
        EXPECT_DOUBLE_EQ(first.where.y, 25);
        if (c.kind == "down")
        {
            EXPECT_EQ(probe->events[1].kind, "up");
            EXPECT_EQ(probe->events[1].buttons & kMouseButtonMask, c.buttons & kMouseButtonMask);
        }
    }
}

TEST_F(X11FrameTest, DoubleClicksByIntervalAndDistance)
{
    CFrame* frame = openFrame(CRect(0, 0, 300, 100));
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 300, 100), kBlue);
    frame->addView(probe);
    settle(frame);

    struct Step
    {
        int x;
        int pauseMs;  // before the click
        bool isDouble;
    };
    const Step steps[] = {{50, 0, false},  {51, 0, true},   {50, 0, false}, {50, 600, false},
                          {150, 0, false}, {160, 0, false}, {160, 0, true}};
    for (const Step& step : steps)
    {
        if (step.pauseMs)
            loop.runFor(std::chrono::milliseconds(step.pauseMs));
        probe->events.clear();
        client->click(step.x, 50);
        ASSERT_TRUE(waitForEvents(probe, 2));
        EXPECT_EQ((probe->events[0].buttons & kDoubleClick) != 0, step.isDouble) << "click at " << step.x;
    }
}

TEST_F(X11FrameTest, ThePointerStaysWithTheViewWhileAButtonIsHeld)
{
    CFrame* frame = openFrame(CRect(0, 0, 100, 100));
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 100, 100), kBlue);
    frame->addView(probe);
    settle(frame);

    client->moveTo(50, 50);
    client->press(1);
    ASSERT_TRUE(waitForEvents(probe, 1));
    EXPECT_TRUE(client->pointerIsGrabbedElsewhere());
    client->moveTo(400, 300);
    ASSERT_TRUE(waitForEvents(probe, 2));
    EXPECT_EQ(probe->events.back().kind, "moved");
    EXPECT_DOUBLE_EQ(probe->events.back().where.x, 400) << "outside the window, still ours";
    EXPECT_EQ(probe->events.back().buttons, kLButton);
    client->release(1);
    ASSERT_TRUE(waitForEvents(probe, 3));
    EXPECT_EQ(probe->events.back().kind, "up");
    loop.runFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(client->pointerIsGrabbedElsewhere());
}

TEST_F(X11FrameTest, TheWindowTakesTheSizeItIsGiven)
{
    CFrame* frame = openFrame(CRect(0, 0, 200, 100));
    ASSERT_NE(frame, nullptr);
    frame->addView(new ProbeView(CRect(0, 0, 200, 100), kRed));
    settle(frame);
    int x, y, width, height;
    frame->setZoom(1.5);
    settle(frame);
    ASSERT_TRUE(client->geometry(window(frame).window(), x, y, width, height));
    EXPECT_EQ(width, 300) << "points times the zoom";
    EXPECT_EQ(height, 150);

    // The host makes room for it, then gives it the size.
    client->resize(parents.back(), 320, 161);
    frame->setPixelSize(320, 161);
    settle(frame);
    ASSERT_TRUE(client->geometry(window(frame).window(), x, y, width, height));
    EXPECT_EQ(width, 320) << "the host's size, once given, wins";
    EXPECT_EQ(height, 161);
    EXPECT_EQ(pixelAt(frame, 299, 149), kRed);
}

TEST_F(X11FrameTest, TwoFramesInOneProcessEachDrawAndHearTheirOwn)
{
    CFrame* first = openFrame(CRect(0, 0, 100, 100), 1, 0, 0);
    CFrame* second = openFrame(CRect(0, 0, 100, 100), 1, 200, 0);
    ASSERT_TRUE(first && second);
    auto* one = new ProbeView(CRect(0, 0, 100, 100), kRed);
    auto* two = new ProbeView(CRect(0, 0, 100, 100), kGreen);
    first->addView(one);
    second->addView(two);
    settle(first);
    settle(second);
    EXPECT_EQ(pixelAt(first, 50, 50), kRed);
    EXPECT_EQ(pixelAt(second, 50, 50), kGreen);
    client->click(250, 50);
    ASSERT_TRUE(waitForEvents(two, 2));
    client->click(50, 50);
    ASSERT_TRUE(waitForEvents(one, 2));
    EXPECT_EQ(two->events.size(), 2u);
    EXPECT_DOUBLE_EQ(two->events[0].where.x, 50);
}

TEST_F(X11FrameTest, ClosingGivesBackTheWindowTheConnectionAndTheHandlers)
{
    const int descriptors = Dravlin::Testing::openDescriptorCount();
    for (int round = 0; round < 20; ++round)
    {
        CFrame* frame = openFrame(CRect(0, 0, 100, 100));
        ASSERT_NE(frame, nullptr);
        frame->addView(new ProbeView(CRect(0, 0, 100, 100), kRed));
        settle(frame);
        EXPECT_EQ(loop.descriptorCount(), 1u);
        EXPECT_EQ(loop.timerCount(), 1u);
        frames.pop_back();
        frame->close();
        EXPECT_EQ(runLoop.registered(), 0u);
        EXPECT_EQ(loop.descriptorCount() + loop.timerCount(), 0u);
        client->sync();
        EXPECT_TRUE(client->children(parents.back()).empty()) << "round " << round;
    }
    EXPECT_EQ(Dravlin::Testing::openDescriptorCount(), descriptors);
}

TEST_F(X11FrameTest, DrawsThroughTheConnectionWhereTheServerSharesNoMemory)
{
    // A server without MIT-SHM, as a remote display would be.
    XvfbServer plain(800, 600, {"-extension", "MIT-SHM"});
    ASSERT_FALSE(plain.display().empty()) << plain.problem();
    const std::string suiteDisplay = server->display();
    ::setenv("DISPLAY", plain.display().c_str(), 1);
    std::unique_ptr<XTestClient> suiteClient = std::move(client);
    client = std::make_unique<XTestClient>(plain.display());
    const char* shm = "MIT-SHM";
    xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
        client->get(), xcb_query_extension(client->get(), static_cast<uint16_t>(std::strlen(shm)), shm),
        nullptr);
    const bool shared = extension && extension->present;
    std::free(extension);

    CFrame* frame = openFrame(CRect(0, 0, 200, 100), 2);
    CColor left, right;
    if (frame)
    {
        frame->addView(new ProbeView(CRect(0, 0, 100, 100), kRed));
        frame->addView(new ProbeView(CRect(100, 0, 200, 100), kBlue));
        settle(frame);
        left = pixelAt(frame, 100, 100);
        right = pixelAt(frame, 300, 100);
        frames.pop_back();
        frame->close();
    }
    client->destroyWindow(parents.back());
    parents.pop_back();
    client = std::move(suiteClient);
    ::setenv("DISPLAY", suiteDisplay.c_str(), 1);

    EXPECT_FALSE(shared) << "the server still offers MIT-SHM";
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(left, kRed);
    EXPECT_EQ(right, kBlue);
}

TEST_F(X11FrameTest, OpensOnlyWithARunLoopAndAWindow)
{
    const xcb_window_t parent = client->createWindow(0, 0, 100, 100);
    parents.push_back(parent);
    struct Case
    {
        uint32_t parent;
        IRunLoop* loop;
        const char* what;
    } cases[] = {{parent, nullptr, "no run loop"},
                 {0, &runLoop, "no parent"},
                 {0x3ffffff, &runLoop, "no such window"}};
    for (const Case& c : cases)
    {
        auto* frame = new CFrame(CRect(0, 0, 100, 100));
        PlatformFrameConfig config;
        config.runLoop = c.loop;
        EXPECT_FALSE(frame->open(reinterpret_cast<void*>(static_cast<uintptr_t>(c.parent)),
                                 PlatformType::X11EmbedWindowID, config))
            << c.what;
        frame->forget();
    }
    EXPECT_EQ(runLoop.registered(), 0u);
}

}  // namespace
}  // namespace Ui::Testing
