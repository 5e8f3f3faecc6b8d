// The toolkit's Win32 window, under wine on an X server of the test's own: what it draws and
// when, the input the views hear from the system, its size, and what it gives back when
// closed, also in the middle of a drag.

#include "tests/ui/win32/win32_frame_fixture.h"
#include "ui/views/dragging.h"
#include "ui/win32/win32windowclass.h"

#include <cstring>

namespace Ui::Testing {
namespace {

using Dravlin::Testing::gdiObjectCount;

// Each view fills itself with a colour of its own, so one pixel tells which view was drawn there.
const CColor kRed(200, 30, 30);
const CColor kBlue(30, 30, 200);
const CColor kGreen(30, 200, 30);

TEST_F(Win32FrameTest, DrawsOnlyWhatIsInvalidAtItsScaleAndNothingWhenIdle)
{
    // At zoom 2 the 200 by 100 points become a window of 400 by 200 pixels. Pixel (100, 100) is
    // then point (50, 50) in the left view, and pixel (300, 100) is point (150, 50) in the right
    // one.
    CFrame* frame = openFrame(CRect(0, 0, 200, 100), 2);
    ASSERT_NE(frame, nullptr);
    auto* left = new ProbeView(CRect(0, 0, 100, 100), kRed);
    auto* right = new ProbeView(CRect(100, 0, 200, 100), kBlue);
    frame->addView(left);
    frame->addView(right);
    settle(frame);
    RECT inside{};
    GetClientRect(window(frame).window(), &inside);
    EXPECT_EQ(inside.right, 400);
    EXPECT_EQ(inside.bottom, 200);
    EXPECT_EQ(pixelAt(frame, 100, 100), kRed);
    EXPECT_EQ(pixelAt(frame, 300, 100), kBlue);
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 1);

    // The count is taken once the window has settled, so a frame drawn by a timer or a repeated
    // invalidation during the idle 300 ms would raise it.
    const uint64_t framesBefore = window(frame).framesDrawn();
    runMessagesFor(std::chrono::milliseconds(300));
    EXPECT_EQ(window(frame).framesDrawn(), framesBefore) << "nothing changed: no frame";
    EXPECT_EQ(left->draws + right->draws, 2);

    right->setColour(kGreen);
    settle(frame);
    // One change of colour may cost exactly one frame, and within it only the changed view draws.
    EXPECT_EQ(window(frame).framesDrawn(), framesBefore + 1);
    EXPECT_EQ(right->draws, 2);
    EXPECT_EQ(left->draws, 1) << "the view outside the invalid rectangle is not drawn";
    EXPECT_EQ(pixelAt(frame, 300, 100), kGreen);
    EXPECT_EQ(pixelAt(frame, 100, 100), kRed);

    // Uncovered or asked for by the system: copied from the image, not drawn again.
    InvalidateRect(window(frame).window(), nullptr, FALSE);
    // UpdateWindow has WM_PAINT handled before it returns, so no loop has to run. The sum stays at
    // 3, one draw of the left view and two of the right.
    UpdateWindow(window(frame).window());
    EXPECT_EQ(left->draws + right->draws, 3);
    EXPECT_EQ(pixelAt(frame, 100, 100), kRed);
}

TEST_F(Win32FrameTest, ButtonsWheelAndModifiersReachTheViewInPoints)
{
    CFrame* frame = openFrame(CRect(0, 0, 300, 100), 2, 0, 0);
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 300, 100), kBlue);
    frame->addView(probe);
    settle(frame);

    struct Case
    {
        DWORD down, up, data;
        WORD modifierKey;  // held during the click, 0 for none
        std::string kind;
        int32_t buttons;
        float distance;
    };
    const Case cases[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, 0, "down", kLButton, 0},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, 0, "down", kMButton, 0},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, 0, "down", kRButton, 0},
        {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1, 0, "down", kButton4, 0},
        {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2, 0, "down", kButton5, 0},
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, VK_SHIFT, "down", kLButton | kShift, 0},
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, VK_CONTROL, "down", kLButton | kControl, 0},
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, VK_MENU, "down", kLButton | kAlt, 0},
    };
    // The product stays below 560 for these eight cases, so the clicks fall on pixels 20, 80 and
    // so on up to 440. All are even, and halve exactly to points 10 to 220.
    int column = 0;
    for (const Case& c : cases)
    {
        // Each click well away from the last, so that none is a double click.
        const int px = 20 + 60 * column++ % 560;
        probe->events.clear();
        // The system keeps injected input in order, so the key is down before the press and comes
        // up after the release, although no message runs in between.
        if (c.modifierKey)
            key(c.modifierKey, true);
        click(onScreen(frame, px, 50), c.down, c.up, c.data);
        if (c.modifierKey)
            key(c.modifierKey, false);
        // Two events may be a press and its release, or a move and a press. That is enough to make
        // front() valid, and the release is waited for separately below.
        ASSERT_TRUE(waitForEvents(probe, 2)) << "button " << c.buttons;
        // If no press is found among the events, the first one stays here and fails the comparison
        // of kinds.
        ProbeView::Event first = probe->events.front();
        // The press may follow the move that brought the pointer there.
        for (const ProbeView::Event& event : probe->events)
        {
            if (event.kind == "down")
            {
                first = event;
                break;
            }
        }
        EXPECT_EQ(first.kind, c.kind);
        EXPECT_EQ(first.buttons, c.buttons) << "button " << c.buttons;
        EXPECT_DOUBLE_EQ(first.where.x, px / 2.0) << "pixels become points";
        EXPECT_DOUBLE_EQ(first.where.y, 25);
        ASSERT_TRUE(
            runMessagesUntil([&] { return probe->events.back().kind == "up"; }, std::chrono::seconds(5)));
        // Only the button bits are compared for the release, so a modifier bit in either value
        // does not count.
        EXPECT_EQ(probe->events.back().buttons & kMouseButtonMask, c.buttons & kMouseButtonMask);
        // Let the pause outlast the double-click time before the next press.
        runMessagesFor(std::chrono::milliseconds(GetDoubleClickTime() + 50));
    }

    // Two notches towards the user are -240, which goes through the unsigned data field of the
    // input and has to arrive as -2.
    for (const auto& [notches, distance] : {std::pair{WHEEL_DELTA, 1.f}, std::pair{-2 * WHEEL_DELTA, -2.f}})
    {
        probe->events.clear();
        moveTo(onScreen(frame, 100, 60));
        mouse(MOUSEEVENTF_WHEEL, static_cast<DWORD>(notches));
        ASSERT_TRUE(
            runMessagesUntil([&] { return !probe->events.empty() && probe->events.back().kind == "wheel"; },
                             std::chrono::seconds(5)));
        EXPECT_EQ(probe->events.back().distance, distance) << "a notch is 1, up positive";
        // A wheel message carries screen coordinates, unlike a button message, so the window has
        // to convert them before it scales. Pixel (100, 60) becomes point (50, 30).
        EXPECT_DOUBLE_EQ(probe->events.back().where.x, 50)
            << "the wheel's screen position, in the window's points";
        EXPECT_DOUBLE_EQ(probe->events.back().where.y, 30);
    }
}

TEST_F(Win32FrameTest, DoubleClicksByTheSystemsTimeAndDistance)
{
    CFrame* frame = openFrame(CRect(0, 0, 300, 100));
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 300, 100), kBlue);
    frame->addView(probe);
    settle(frame);

    // The system's width is that of a rectangle around the first click, of which half lies to each
    // side. The full width and two more is therefore outside it.
    const int farOff = GetSystemMetrics(SM_CXDOUBLECLK) + 2;
    struct Step
    {
        int x;
        int pauseMs;  // before the click
        bool isDouble;
    };
    // The second click, one pixel off, makes a double click, and that pair is used up: the third
    // counts as a first again. The fourth is at the same place and would complete a pair, but for
    // its pause. The sixth is too far from the fifth, and the seventh pairs with the sixth.
    const Step steps[] = {{50, 0, false},         {51, 0, true},   {50, 0, false},
                          {50, 900, false},       {150, 0, false}, {150 + farOff, 0, false},
                          {150 + farOff, 0, true}};
    for (const Step& step : steps)
    {
        // The pause follows the system's setting: with a double-click time of 500 ms it is 900 ms,
        // and with any other it still exceeds that time by 400 ms.
        if (step.pauseMs)
            runMessagesFor(
                std::chrono::milliseconds(step.pauseMs + static_cast<int>(GetDoubleClickTime()) - 500));
        probe->events.clear();
        click(onScreen(frame, step.x, 50));
        ASSERT_TRUE(
            runMessagesUntil([&] { return !probe->events.empty() && probe->events.back().kind == "up"; },
                             std::chrono::seconds(5)));
        // A double click arrives as an ordinary press with an extra bit among its buttons, so the
        // moves and the release in the list are passed over.
        bool isDouble = false;
        for (const ProbeView::Event& event : probe->events)
            isDouble = isDouble || (event.kind == "down" && (event.buttons & kDoubleClick));
        EXPECT_EQ(isDouble, step.isDouble) << "click at " << step.x;
    }
}

TEST_F(Win32FrameTest, ThePointerStaysWithTheViewWhileAButtonIsHeld)
{
    CFrame* frame = openFrame(CRect(0, 0, 100, 100));
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 100, 100), kBlue);
    frame->addView(probe);
    settle(frame);

    // The button is pressed and released by separate calls here, not with click(), so that the
    // pointer can travel while it is held.
    moveTo(onScreen(frame, 50, 50));
    mouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(waitToHear(probe, "down"));
    EXPECT_EQ(GetCapture(), window(frame).window());
    // The point lies well outside the 100 by 100 window. Without the capture the system would send
    // this move to whatever is under the pointer.
    moveTo(onScreen(frame, 400, 300));
    ASSERT_TRUE(runMessagesUntil(
        [&] { return probe->events.back().kind == "moved" && probe->events.back().where.x == 400; },
        std::chrono::seconds(5)))
        << "outside the window, still ours";
    EXPECT_EQ(probe->events.back().buttons, kLButton);
    mouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(runMessagesUntil([&] { return probe->events.back().kind == "up"; }, std::chrono::seconds(5)));
    EXPECT_EQ(GetCapture(), nullptr) << "given back with the last button";
}

// Losing the capture has to end the press with a cancel, since the release that would have ended
// it now goes elsewhere.
TEST_F(Win32FrameTest, AnotherWindowTakingThePointerCancelsThePress)
{
    CFrame* frame = openFrame(CRect(0, 0, 100, 100));
    ASSERT_NE(frame, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 100, 100), kBlue);
    frame->addView(probe);
    settle(frame);
    HWND other = makeParent(300, 0, 50, 50);

    moveTo(onScreen(frame, 50, 50));
    mouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(waitToHear(probe, "down"));
    // The window losing the capture is told before SetCapture returns, so the cancel is expected
    // at once, with no messages run.
    SetCapture(other);
    EXPECT_EQ(probe->events.back().kind, "cancel");
    mouse(MOUSEEVENTF_LEFTUP);
    // Gives the release time to arrive, so that one wrongly passed to the view would show as an
    // "up" after the cancel.
    runMessagesFor(std::chrono::milliseconds(100));
    // The test took the capture for the other window and has to give it back, or the next click
    // would go there too.
    ReleaseCapture();
    EXPECT_EQ(probe->events.back().kind, "cancel") << "the release went to the other window";

    // The next press is the view's again.
    probe->events.clear();
    click(onScreen(frame, 50, 50));
    ASSERT_TRUE(runMessagesUntil([&] { return !probe->events.empty() && probe->events.back().kind == "up"; },
                                 std::chrono::seconds(5)));
}

TEST_F(Win32FrameTest, TheWindowTakesTheSizeItIsGiven)
{
    CFrame* frame = openFrame(CRect(0, 0, 200, 100));
    ASSERT_NE(frame, nullptr);
    frame->addView(new ProbeView(CRect(0, 0, 200, 100), kRed));
    settle(frame);
    RECT inside{};
    // As a host does when the editor asks for more room.
    SetWindowPos(parents.back(), nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    // 200 by 100 points at 1.5 make 300 by 150 pixels. The parent grew first because a child is
    // clipped to its parent, and the corner pixel read below would otherwise lie outside it.
    frame->setZoom(1.5);
    settle(frame);
    GetClientRect(window(frame).window(), &inside);
    EXPECT_EQ(inside.right, 300) << "points times the zoom";
    EXPECT_EQ(inside.bottom, 150);
    EXPECT_EQ(pixelAt(frame, 299, 149), kRed) << "drawn at the new zoom";

    // The host makes room for it, then gives it the size.
    SetWindowPos(parents.back(), nullptr, 0, 0, 320, 161, SWP_NOMOVE | SWP_NOZORDER);
    // No single zoom turns 200 by 100 points into 320 by 161 pixels, so this size can only be the
    // one the host gave.
    frame->setPixelSize(320, 161);
    settle(frame);
    GetClientRect(window(frame).window(), &inside);
    EXPECT_EQ(inside.right, 320) << "the host's size, once given, wins";
    EXPECT_EQ(inside.bottom, 161);
}

TEST_F(Win32FrameTest, TwoFramesInOneProcessEachDrawAndHearTheirOwn)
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
    click(onScreen(second, 40, 50));
    ASSERT_TRUE(runMessagesUntil([&] { return !two->events.empty() && two->events.back().kind == "up"; },
                                 std::chrono::seconds(5)));
    // Moves are allowed, because the pointer may rest on or pass over this window. A press, a
    // release or a cancel would mean that input went to the wrong frame.
    for (const ProbeView::Event& event : one->events)
        EXPECT_EQ(event.kind, "moved") << "the first heard no press of the second's";
    runMessagesFor(std::chrono::milliseconds(GetDoubleClickTime() + 50));
    // Marks where the second view's list stood, so that its own earlier click is left out of the
    // check below.
    const size_t heardBySecond = two->events.size();
    click(onScreen(first, 60, 50));
    ASSERT_TRUE(runMessagesUntil([&] { return !one->events.empty() && one->events.back().kind == "up"; },
                                 std::chrono::seconds(5)));
    EXPECT_DOUBLE_EQ(one->events.back().where.x, 60);
    for (size_t i = heardBySecond; i < two->events.size(); ++i)
        EXPECT_EQ(two->events[i].kind, "moved");
}

TEST_F(Win32FrameTest, ClosingGivesBackTheWindowItsImageAndTheClass)
{
    // The registration is shared by the whole process, so this also relies on every earlier test
    // having closed its frames.
    EXPECT_FALSE(Win32WindowClass::isRegistered());
    // One host window, as a host keeps it while its editor opens and closes.
    const HWND host = makeParent(0, 0, 100, 100);
    ASSERT_NE(host, nullptr);
    long long gdiObjects = -1;
    for (int round = 0; round < 20; ++round)
    {
        CFrame* frame = openFrameIn(host, CRect(0, 0, 100, 100));
        ASSERT_NE(frame, nullptr);
        frame->addView(new ProbeView(CRect(0, 0, 100, 100), kRed));
        settle(frame);
        EXPECT_EQ(pixelAt(frame, 50, 50), kRed) << "round " << round;
        EXPECT_TRUE(Win32WindowClass::isRegistered());
        // The handle is kept from before the closing, because the frame must not be asked for its
        // window afterwards.
        const HWND child = window(frame).window();
        EXPECT_EQ(GetParent(child), host);
        // The frame leaves the fixture's list before it is closed by hand, or TearDown would close
        // it a second time.
        frames.pop_back();
        frame->close();
        EXPECT_FALSE(IsWindow(child)) << "round " << round;
        EXPECT_FALSE(Win32WindowClass::isRegistered()) << "the last window took the class along";
        // The first window makes what the system keeps for every later one (wine: six objects).
        if (round == 0)
            gdiObjects = gdiObjectCount();
    }
    // The host window is the same in all rounds, so only the frame's own objects can change the
    // count. One object left behind each round would make it 19 higher than after the first.
    EXPECT_EQ(gdiObjectCount(), gdiObjects) << "every DIB section and memory DC freed";

    // With two open, the class stays until the second closes.
    CFrame* first = openFrame(CRect(0, 0, 50, 50));
    CFrame* second = openFrame(CRect(0, 0, 50, 50), 1, 100, 0);
    ASSERT_TRUE(first && second);
    // Only the frame still open stays listed for TearDown, as the first is closed here.
    frames = {second};
    first->close();
    EXPECT_TRUE(Win32WindowClass::isRegistered());
    frames.clear();
    second->close();
    EXPECT_FALSE(Win32WindowClass::isRegistered());
}

// Tries no window at all and a handle that names none. Both have to be refused without leaving the
// window class registered.
TEST_F(Win32FrameTest, OpensOnlyInAWindow)
{
    for (HWND parent : {HWND(nullptr), reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7ff0))})
    {
        auto* frame = new CFrame(CRect(0, 0, 100, 100));
        EXPECT_FALSE(frame->open(parent, PlatformType::HWND));
        // A frame that never opened is let go with forget(), as in the fixture's openFrameIn. It
        // was not added to the list, so TearDown does not know of it.
        frame->forget();
    }
    EXPECT_FALSE(Win32WindowClass::isRegistered());
}

// Starts a drag of some text when pressed, and says how it ended.
class DragSourceView : public ProbeView
{
public:
    using ProbeView::ProbeView;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        ProbeView::onMouseDown(where, buttons);
        const char text[] = "dragged";
        auto data = owned(new CDropSource(text, sizeof text, IDataPackage::kText));
        // The whole drag runs inside this call, and the frame may be closed meanwhile. The result
        // is then written to a member, so whoever closes the frame has to keep this view alive
        // until the call returns.
        started = doDrag(DragDescription(data), result);
        return kMouseEventHandled;
    }

    class Result : public IDragCallback
    {
    public:
        void dragEnded(DragOperation operation) override { ended.push_back(operation); }
        // An empty list means that the drag has not ended yet, which is what the test waits on.
        std::vector<DragOperation> ended;
    };
    SharedPointer<Result> result = owned(new Result);
    bool started = false;

protected:
    ~DragSourceView() override = default;
};

// The host may close the editor while the system's drag loop runs (it runs the host's
// messages): the drag ends without touching what is gone.
TEST_F(Win32FrameTest, ClosedDuringItsDragTheFrameEndsIt)
{
    CFrame* frame = openFrame(CRect(0, 0, 100, 100));
    ASSERT_NE(frame, nullptr);
    auto* source = new DragSourceView(CRect(0, 0, 100, 100), kBlue);
    // The test's own reference keeps the view past the closing of its frame: the handler still has
    // to return into it, and its result is read at the end.
    SharedPointer<DragSourceView> keep(source);
    frame->addView(source);
    settle(frame);
    const HWND child = window(frame).window();

    // Once the drag runs, a timer of the test's closes the frame, then lets go of the button.
    static CFrame* closing = nullptr;
    static std::vector<CFrame*>* open = nullptr;
    // Assigned apart from the declarations, because a static is initialised only on the first run,
    // and a repeated test has a new frame. They are static because the timer's callback is a plain
    // function and cannot capture.
    closing = frame;
    open = &frames;
    // A timer without a window is called when its message is dispatched, whichever loop does that,
    // so it fires inside the system's drag loop. The 200 ms leave time for the press below to
    // start the drag.
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        // Emptied before the closing, so that TearDown finds nothing left to close.
        open->clear();
        closing->close();
        mouse(MOUSEEVENTF_LEFTUP);
    });
    ASSERT_NE(timer, 0u);
    moveTo(onScreen(frame, 50, 50));
    mouse(MOUSEEVENTF_LEFTDOWN);
    // Dispatching the press starts the drag, so this call comes back to its own loop only after
    // the drag is over. The limit of 10 seconds is checked between messages and cannot cut the
    // drag short.
    ASSERT_TRUE(runMessagesUntil([&] { return !source->result->ended.empty(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(source->started);
    EXPECT_EQ(source->result->ended.front(), DragOperation::None) << "dropped on nothing that takes text";
    // The window and its class have to be gone even though the closing came from within the
    // window's own mouse message.
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(Win32WindowClass::isRegistered());
}

}  // namespace
}  // namespace Ui::Testing
