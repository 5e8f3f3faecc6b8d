// Dragging a file out of a toolkit window under Xvfb into a drop target of our own (an
// XdndAware program in a process of its own), and what a drag offers.

#include "tests/ui/x11/x11_frame_fixture.h"
#include "ui/views/dragging.h"
#include "ui/x11/fileuri.h"
#include "ui/x11/xdndsource.h"

#include <cairo.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Ui::Testing {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kEscape = 0xff1b;

class RecordingDragCallback : public IDragCallback
{
public:
    void dragEnded(DragOperation operation) override { results.push_back(operation); }
    std::vector<DragOperation> results;

protected:
    ~RecordingDragCallback() override = default;
};

// Starts a drag of its file when it is pressed, or at the first move of a press.
class DragSourceView : public ProbeView
{
public:
    DragSourceView(const CRect& size, std::string path, SharedPointer<CBitmap> icon)
    : ProbeView(size, CColor(40, 40, 40))
    , path(std::move(path))
    , icon(std::move(icon))
    , callback(makeOwned<RecordingDragCallback>())
    {
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        ProbeView::onMouseDown(where, buttons);
        if (!startOnMove)
            startDrag();
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override
    {
        ProbeView::onMouseMoved(where, buttons);
        if (startOnMove && buttons.isLeftButton())
            startDrag();
        return kMouseEventHandled;
    }
    void startDrag()
    {
        auto data = makeOwned<CDropSource>(path.c_str(), static_cast<uint32_t>(path.size() + 1),
                                           IDataPackage::kFilePath);
        const CPoint offset = icon ? CPoint(-icon->getWidth() / 2, -icon->getHeight() / 2) : CPoint();
        started = doDrag(DragDescription(data, offset, icon), callback);
    }

    std::string path;
    SharedPointer<CBitmap> icon;
    SharedPointer<RecordingDragCallback> callback;
    bool started = false;
    bool startOnMove = false;

protected:
    ~DragSourceView() override = default;
};

// The drop target program, its report lines read on the test's loop.
class DropTarget
{
public:
    DropTarget(PollLoop& loop, const std::vector<std::string>& arguments)
    : loop(loop)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        pid = Dravlin::Testing::spawnProgram(TONQUIL_DROP_TARGET_PATH, arguments, {}, -1, fds[1]);
        ::close(fds[1]);
        readEnd = fds[0];
        id = loop.addDescriptor(readEnd, [this] { readLines(); });
    }
    ~DropTarget()
    {
        loop.remove(id);
        if (pid > 0)
        {
            ::kill(pid, SIGTERM);
            Dravlin::Testing::waitOrKill(pid, 5000);
        }
        if (readEnd >= 0)
            ::close(readEnd);
    }
    bool said(const std::string& prefix) const
    {
        for (const auto& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }
    std::string line(const std::string& prefix) const
    {
        for (const auto& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0)
                return l;
        return {};
    }
    bool waitFor(const std::string& prefix, int ms = 5000)
    {
        return loop.runUntil([&] { return said(prefix); }, std::chrono::milliseconds(ms));
    }

    std::vector<std::string> lines;

private:
    void readLines()
    {
        char buffer[4096];
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n <= 0)
        {
            loop.remove(id);
            return;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            lines.push_back(pending.substr(0, end));
    }

    PollLoop& loop;
    pid_t pid = -1;
    int readEnd = -1;
    int id = 0;
    std::string pending;
};

std::string escapedLines(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

class XdndDragTest : public X11FrameTest
{
protected:
    void SetUp() override
    {
        X11FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        folder =
            fs::path(testing::TempDir()) / ("tonquil drag {" + std::to_string(::getpid()) + "} \xC3\xBC");
        fs::create_directories(folder);
        file = (folder / "vstMIDI{0A1B}.mid").string();
        std::ofstream(file, std::ios::binary) << "MThd";
        // A 16 x 16 point icon as the drag image.
        const std::string iconPath = (folder / "icon.png").string();
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, 0.9, 0.6, 0.1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(picture, iconPath.c_str());
        cairo_surface_destroy(picture);
        icon = CBitmap::loadPng({{1, iconPath}});

        frame = openFrame(CRect(0, 0, 200, 100), 1, 0, 0);
        ASSERT_NE(frame, nullptr);
        source = new DragSourceView(CRect(0, 0, 200, 100), file, icon);
        frame->addView(source);
        settle(frame);
    }
    void TearDown() override
    {
        X11FrameTest::TearDown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Presses in the source view and moves to (x, y) in steps, as a hand would.
    void pressAndMoveTo(int x, int y)
    {
        client->moveTo(100, 50);
        client->press(1);
        if (!source->startOnMove)
        {
            ASSERT_TRUE(loop.runUntil([&] { return window(frame).isDragging(); }, std::chrono::seconds(5)));
        }
        for (int step = 1; step <= 8; ++step)
        {
            client->moveTo(100 + (x - 100) * step / 8, 50 + (y - 50) * step / 8);
            loop.runFor(std::chrono::milliseconds(15));
        }
        ASSERT_TRUE(window(frame).isDragging());
    }
    void dropOnce(bool proxy);
    bool waitForEnd()
    {
        return loop.runUntil(
            [&] { return !source->callback->results.empty() && !window(frame).isDragging(); },
            std::chrono::seconds(8));
    }

    fs::path folder;
    std::string file;
    SharedPointer<CBitmap> icon;
    CFrame* frame = nullptr;
    DragSourceView* source = nullptr;
};

TEST_F(XdndDragTest, DropsTheFileAsAUriOnAnXdndTarget)
{
    struct Case
    {
        const char* what;
        bool onMove;
        bool proxy;
    } cases[] = {{"drag started by the press", false, false},
                 {"drag started by a move", true, false},
                 {"target behind an XdndProxy", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        source->startOnMove = c.onMove;
        source->callback->results.clear();
        source->events.clear();
        dropOnce(c.proxy);
    }
}

void XdndDragTest::dropOnce(bool proxy)
{
    std::vector<std::string> arguments = {"--at", "400,0,300,300"};
    if (proxy)
        arguments.push_back("--proxy");
    DropTarget target(loop, arguments);
    ASSERT_TRUE(target.waitFor("ready"));
    const std::vector<xcb_window_t> before = client->children(client->root());

    pressAndMoveTo(500, 100);
    EXPECT_TRUE(source->started);
    EXPECT_TRUE(client->pointerIsGrabbedElsewhere()) << "the drag holds the pointer";
    std::vector<xcb_window_t> added;
    for (const xcb_window_t w : client->children(client->root()))
        if (std::find(before.begin(), before.end(), w) == before.end())
            added.push_back(w);
    ASSERT_EQ(added.size(), 1u) << "the drag image's window";
    int x, y, width, height;
    ASSERT_TRUE(client->geometry(added[0], x, y, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(x, 500 - 8) << "centred on the pointer";
    // It shows the icon: (0.9, 0.6, 0.1).
    const uint32_t shown = client->pixel(added[0], 8, 8);
    EXPECT_NEAR(static_cast<int>(shown >> 16), 230, 1) << std::hex << shown;
    EXPECT_NEAR(static_cast<int>((shown >> 8) & 0xff), 153, 1) << std::hex << shown;
    EXPECT_NEAR(static_cast<int>(shown & 0xff), 26, 1) << std::hex << shown;
    ASSERT_TRUE(target.waitFor("position"));
    client->release(1);
    ASSERT_TRUE(target.waitFor("finished"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(target.line("enter"), std::string("enter version=5 list text/uri-list text/plain;charset=utf-8 "
                                                "UTF8_STRING text/plain")
                                        + (proxy ? " via-proxy" : ""))
        << "four types: the target reads them from XdndTypeList";
    const std::string uri = fileUriFromPath(file);
    EXPECT_NE(uri.find("%7B0A1B%7D"), std::string::npos) << uri;
    EXPECT_NE(uri.find("%C3%BC"), std::string::npos) << uri;
    EXPECT_EQ(target.line("data"), "data " + escapedLines(uri + "\r\n"));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(source->callback->results, std::vector<DragOperation>{DragOperation::Copy})
        << "the target said: " << testing::PrintToString(target.lines);
    ASSERT_FALSE(source->events.empty());
    EXPECT_EQ(source->events.back().kind, "cancel") << "the view hears no release of the drag's press";
    EXPECT_FALSE(client->pointerIsGrabbedElsewhere());
    client->sync();
    EXPECT_FALSE(client->geometry(added[0], x, y, width, height)) << "the drag image's window is gone";
}

TEST_F(XdndDragTest, EscapeOrAReleaseOverNothingCancels)
{
    DropTarget target(loop, {"--at", "400,0,300,300"});
    ASSERT_TRUE(target.waitFor("ready"));
    struct Case
    {
        const char* what;
        int x, y;
        bool escape;
    } cases[] = {{"Escape over the target", 500, 100, true}, {"release over nothing", 1500, 900, false}};
    for (const Case& c : cases)
    {
        source->callback->results.clear();
        target.lines.clear();
        pressAndMoveTo(c.x, c.y);
        if (c.escape)
        {
            ASSERT_TRUE(target.waitFor("position")) << c.what;
            client->keyDown(kEscape);
            client->keyUp(kEscape);
            ASSERT_TRUE(waitForEnd()) << c.what;
            EXPECT_TRUE(target.waitFor("leave")) << c.what;
            EXPECT_FALSE(client->pointerIsGrabbedElsewhere()) << c.what;
            client->release(1);
        }
        else
        {
            client->release(1);
            ASSERT_TRUE(waitForEnd()) << c.what;
        }
        loop.runFor(std::chrono::milliseconds(50));
        EXPECT_EQ(source->callback->results, std::vector<DragOperation>{DragOperation::None}) << c.what;
        EXPECT_FALSE(target.said("drop")) << c.what;
        EXPECT_FALSE(client->pointerIsGrabbedElsewhere()) << c.what;
    }
}

TEST_F(XdndDragTest, ATargetThatNeverAnswersDoesNotKeepThePointer)
{
    DropTarget target(loop, {"--at", "400,0,300,300", "--silent"});
    ASSERT_TRUE(target.waitFor("ready"));
    pressAndMoveTo(500, 100);
    ASSERT_TRUE(target.waitFor("position"));
    EXPECT_TRUE(client->pointerIsGrabbedElsewhere());
    loop.runFor(std::chrono::milliseconds(200));
    EXPECT_EQ(std::count_if(target.lines.begin(), target.lines.end(),
                            [](const std::string& l) { return l.compare(0, 8, "position") == 0; }),
              1)
        << "no next position before the target's status";
    ASSERT_TRUE(loop.runUntil([&] { return !source->callback->results.empty(); },
                              XdndSource::kStatusTimeout + std::chrono::seconds(2)));
    EXPECT_EQ(source->callback->results, std::vector<DragOperation>{DragOperation::None});
    EXPECT_FALSE(client->pointerIsGrabbedElsewhere()) << "the button is still down, but the pointer is free";
    client->release(1);
}

TEST(XdndOffer, FilePathsBecomeAUriListAndTextElseTextAlone)
{
    struct Case
    {
        std::vector<std::pair<std::string, IDataPackage::Type>> items;
        bool offers;
        std::string uriList;
        std::string text;
    } cases[] = {
        {{{std::string("/tmp/a b.mid") + '\0', IDataPackage::kFilePath}},
         true,
         "file:///tmp/a%20b.mid\r\n",
         "/tmp/a b.mid"},
        {{{"/tmp/x", IDataPackage::kFilePath}, {"/tmp/y", IDataPackage::kFilePath}},
         true,
         "file:///tmp/x\r\nfile:///tmp/y\r\n",
         "/tmp/x\n/tmp/y"},
        {{{"hello", IDataPackage::kText}}, true, "", "hello"},
        {{{"\x01\x02", IDataPackage::kBinary}}, false, "", ""},
        {{}, false, "", ""},
    };
    for (const Case& c : cases)
    {
        const auto package = makeOwned<CDropSource>();
        for (const auto& [bytes, type] : c.items)
            package->add(bytes.data(), static_cast<uint32_t>(bytes.size()), type);
        XdndSource::Offer offer;
        EXPECT_EQ(XdndSource::offerOf(*package, offer), c.offers) << c.text;
        EXPECT_EQ(offer.uriList, c.uriList);
        EXPECT_EQ(offer.text, c.text);
    }
}

}  // namespace
}  // namespace Ui::Testing
