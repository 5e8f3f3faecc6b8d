// Tonquil's editor in a real X11 window: the test host loads the built bundle, plays through
// the processor on its audio thread and shows the editor in a top-level window of an Xvfb
// that the test starts; the test reads the window back, clicks into it with XTEST and has
// the host open and close the editor again and again.

#include "tests/support/x11/x_test_client.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/support/x11/xvfb_suite.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;

// The test host in command mode: one command a line in, one answer a line out.
class TestHostProcess
{
public:
    TestHostProcess(const std::string& display, const std::vector<std::string>& arguments)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> args = {"--commands"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        pid = spawnProgram(TONQUIL_TEST_HOST_PATH, args, {"DISPLAY=" + display}, in[0], out[1]);
        ::close(in[0]);
        ::close(out[1]);
        toHost = in[1];
        fromHost = out[0];
    }
    ~TestHostProcess()
    {
        if (pid > 0)
            finish();
        if (fromHost >= 0)
            ::close(fromHost);
    }

    // The next line the host says, or "" when none comes within the time-out.
    std::string readLine(int timeoutMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            const size_t newline = buffer.find('\n');
            if (newline != std::string::npos)
            {
                const std::string line = buffer.substr(0, newline);
                buffer.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count();
            pollfd p{fromHost, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                return {};
            char chunk[4096];
            const ssize_t n = ::read(fromHost, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    std::string command(const std::string& line, int timeoutMs = 20000)
    {
        const std::string text = line + "\n";
        if (::write(toHost, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return {};
        return readLine(timeoutMs);
    }
    // Asks the host to quit and answers its exit status (-1 when it had to be killed).
    int finish(int timeoutMs = 30000)
    {
        if (pid <= 0)
            return -1;
        command("quit", timeoutMs);
        ::close(toHost);
        toHost = -1;
        const int status = waitOrKill(pid, timeoutMs);
        pid = -1;
        return status;
    }
    bool started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int toHost = -1;
    int fromHost = -1;
    std::string buffer;
};

struct Rgb
{
    int red, green, blue;
    bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// A screenshot the host wrote, read back.
class Picture
{
public:
    explicit Picture(const std::string& path)
    : surface(cairo_image_surface_create_from_png(path.c_str()))
    {
    }
    ~Picture() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    Rgb at(double x, double y) const
    {
        const auto* row = cairo_image_surface_get_data(surface)
                          + static_cast<int>(y) * cairo_image_surface_get_stride(surface);
        const uint32_t p = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(x)];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }

private:
    cairo_surface_t* surface;
};

// Colours of the shipped description that tell the pages apart, and where to look (points).
const Rgb kFrameSelected{0, 100, 150};  // the frame of the selected take row
const Rgb kSelectedSegment{36, 36, 36};
const Rgb kOtherSegment{17, 17, 17};
const Rgb kTablePanel{42, 42, 42};
const Rgb kButton{36, 36, 36};
constexpr double kSegmentLeft = 236, kSegmentWidth = 129.33, kSegmentMiddleY = 24;

int selectedSegment(const Picture& picture, double scale)
{
    int selected = -1;
    for (int i = 0; i < 3; ++i)
    {
        const Rgb colour = picture.at((kSegmentLeft + kSegmentWidth * i + 8) * scale, 14 * scale);
        if (colour == kSelectedSegment)
            selected = selected < 0 ? i : 99;
        else if (!(colour == kOtherSegment))
            return -2;
    }
    return selected;
}

// The border of the event table's panel (one point wide, probed in its middle), a white key
// of the big keyboard, a button of the settings page.
std::string shownPage(const Picture& picture, double scale)
{
    const bool table = picture.at(223.5 * scale, 150 * scale) == kTablePanel;
    const Rgb key = picture.at(24 * scale, 451 * scale);
    const bool keyboard = key.red > 200 && key.green > 200 && key.blue > 200;
    const bool button = picture.at(226 * scale, 285 * scale) == kButton;
    if (table + keyboard + button != 1)
        return "unknown";
    return table ? "events" : keyboard ? "chord" : "settings";
}

// How long the host may take to draw what it was asked for, even under the sanitizers.
constexpr int kDrawnWithinMs = 20000;

// Screenshots of the host's window until one shows what is asked for; false when none did
// within the time. The last one stays at path.
template <class Shows>
bool waitForScreenshot(TestHostProcess& host, const std::string& path, Shows shows)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrawnWithinMs);
    do
    {
        if (host.command("screenshot " + path).rfind("ok screenshot", 0) != 0)
            return false;
        const Picture picture(path);
        if (picture.ok() && shows(picture))
            return true;
        // Gives the host's loop a turn at drawing before the next look.
        host.command("wait 10");
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

class EditorWindow : public XvfbSuite
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::create_directories(TONQUIL_SCREENSHOT_DIR);
    }
    std::string shot(const std::string& name) const
    {
        return std::string(TONQUIL_SCREENSHOT_DIR) + "/" + name + ".png";
    }
};

TEST_F(EditorWindow, OpensAtItsSizeOnTheEventsPage)
{
    TestHostProcess host(server->display(), {});
    ASSERT_TRUE(host.started());
    const std::vector<std::string> ready = words(host.readLine());
    ASSERT_EQ(ready.size(), 3u);
    EXPECT_EQ(ready[0], "ready");
    EXPECT_EQ(ready[2], "640x478");
    ASSERT_EQ(host.command("screenshot " + shot("window-events")), "ok screenshot 640x478");
    const Picture picture(shot("window-events"));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 478);
    EXPECT_EQ(selectedSegment(picture, 1), 0);
    EXPECT_EQ(shownPage(picture, 1), "events");
    EXPECT_EQ(host.finish(), 0);
}

TEST_F(EditorWindow, HostResizesAndContentScalesGiveTheEditorsSizes)
{
    TestHostProcess host(server->display(), {});
    ASSERT_TRUE(host.started());
    ASSERT_EQ(words(host.readLine()).at(0), "ready");
    struct Step
    {
        std::string command;
        std::string answer;
        int width, height;
        double scale;
    } steps[] = {
        {"scale 2", "ok scale 1280x956", 1280, 956, 2},
        {"scale 1", "ok scale 640x478", 640, 478, 1},
        {"resize 1000 800", "ok resize 1000x746", 1000, 746, 1000 / 640.0},
        {"resize 2000 100", "ok resize 1920x1434", 1920, 1434, 3},
        {"resize 500 900", "ok resize 640x478", 640, 478, 1},
    };
    int n = 0;
    for (const Step& step : steps)
    {
        ASSERT_EQ(host.command(step.command), step.answer);
        const std::string path = shot("window-size-" + std::to_string(++n));
        ASSERT_EQ(host.command("screenshot " + path),
                  "ok screenshot " + std::to_string(step.width) + "x" + std::to_string(step.height));
        const Picture picture(path);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.width(), step.width) << step.command;
        EXPECT_EQ(picture.height(), step.height) << step.command;
        EXPECT_EQ(selectedSegment(picture, step.scale), 0) << step.command << ": drawn at the new scale";
        EXPECT_EQ(shownPage(picture, step.scale), "events") << step.command;
    }
    EXPECT_EQ(host.finish(), 0);
}

TEST_F(EditorWindow, ClicksOnThePageSelectorSwitchPages)
{
    XTestClient input(server->display());
    ASSERT_TRUE(input.ok());
    for (const double scale : {1.0, 2.0})
    {
        TestHostProcess host(server->display(), {"--scale", scale == 1 ? "1" : "2"});
        ASSERT_TRUE(host.started());
        ASSERT_EQ(words(host.readLine()).at(0), "ready");
        const std::vector<std::string> window = words(host.command("window"));
        ASSERT_GE(window.size(), 5u);
        const int x = std::stoi(window[3]), y = std::stoi(window[4]);
        const std::pair<int, const char*> clicks[] = {{2, "settings"}, {1, "chord"}, {0, "events"}};
        for (const auto& [segment, page] : clicks)
        {
            input.click(x + static_cast<int>((kSegmentLeft + kSegmentWidth * segment + 64) * scale),
                        y + static_cast<int>(kSegmentMiddleY * scale));
            const std::string path =
                shot("window-click-" + std::string(page) + (scale == 1 ? "" : "-scale2"));
            ASSERT_EQ(host.command("screenshot " + path).substr(0, 13), "ok screenshot");
            const Picture picture(path);
            ASSERT_TRUE(picture.ok());
            EXPECT_EQ(selectedSegment(picture, scale), segment) << page << " at scale " << scale;
            EXPECT_EQ(shownPage(picture, scale), page) << "at scale " << scale;
        }
        EXPECT_EQ(host.finish(), 0);
    }
}

// What a drop target program reports, a line at a time, read within a time-out.
class DropTargetProcess
{
public:
    explicit DropTargetProcess(const std::string& display, const std::string& geometry)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        pid = spawnProgram(TONQUIL_DROP_TARGET_PATH, {"--at", geometry}, {"DISPLAY=" + display}, -1, out[1]);
        ::close(out[1]);
        fromTarget = out[0];
    }
    ~DropTargetProcess()
    {
        if (pid > 0)
        {
            ::kill(pid, SIGTERM);
            waitOrKill(pid, 5000);
        }
        if (fromTarget >= 0)
            ::close(fromTarget);
    }
    // The first line starting with prefix, or "" when none comes in time.
    std::string waitFor(const std::string& prefix, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            for (size_t newline; (newline = buffer.find('\n')) != std::string::npos;)
            {
                const std::string line = buffer.substr(0, newline);
                buffer.erase(0, newline + 1);
                seen.push_back(line);
                if (line.compare(0, prefix.size(), prefix) == 0)
                    return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count();
            pollfd p{fromTarget, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
                return {};
            char chunk[4096];
            const ssize_t n = ::read(fromTarget, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    std::vector<std::string> seen;

private:
    pid_t pid = -1;
    int fromTarget = -1;
    std::string buffer;
};

// The path of a file:// URI, its percent-escapes decoded.
std::string pathOfFileUri(const std::string& uri)
{
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0)
        return {};
    std::string path;
    for (size_t i = scheme.size(); i < uri.size(); ++i)
    {
        if (uri[i] == '%' && i + 2 < uri.size())
        {
            path += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            path += uri[i];
    }
    return path;
}

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            out.append(chunk, n);
        ::pclose(pipe);
    }
    return out;
}

// A take recorded from the host's playing is dragged by its icon out of the editor's window
// into another program, which receives the take as a MIDI file.
TEST_F(EditorWindow, ATakeDraggedOutArrivesAsAMidiFile)
{
    XTestClient input(server->display());
    ASSERT_TRUE(input.ok());
    TestHostProcess host(server->display(), {});
    ASSERT_TRUE(host.started());
    ASSERT_EQ(words(host.readLine()).at(0), "ready");
    // The chords played make a take; its row shows at the top of the list, selected.
    const bool shown = waitForScreenshot(host, shot("window-take"), [](const Picture& picture) {
        return picture.at(13, 100) == kFrameSelected;
    });
    ASSERT_TRUE(shown) << "no selected take row within " << kDrawnWithinMs << " ms";
    DropTargetProcess target(server->display(), "800,100,400,400");
    ASSERT_NE(target.waitFor("ready"), "");

    // The row's icon: 170 points in and 31 down from the row's corner.
    const int iconX = 12 + 170, iconY = 61 + 31;
    input.moveTo(iconX, iconY);
    input.press(1);
    for (int step = 1; step <= 10; ++step)
    {
        // At a hand's pace: a drag is a run of separate motions, not one jump.
        input.moveTo(iconX + (1000 - iconX) * step / 10, iconY + (300 - iconY) * step / 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(target.waitFor("position"), "") << "the drag reached the target";
    // The screen while the take hangs under the pointer, its icon beside the target.
    input.writePng(input.root(), shot("window-drag-screen"));
    input.release(1);
    const std::string data = target.waitFor("data");
    ASSERT_NE(target.waitFor("finished"), "") << testing::PrintToString(target.seen);

    ASSERT_EQ(data.compare(0, 5, "data "), 0);
    const std::string list = data.substr(5);
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list.substr(list.size() - 4), "\\r\\n") << "one URI, its line ended by CR LF";
    const std::string uri = list.substr(0, list.size() - 4);
    EXPECT_EQ(uri.find("%7B"), uri.find("vstMIDI") + 7) << "braces percent-encoded: " << uri;
    const std::string path = pathOfFileUri(uri);
    ASSERT_TRUE(fs::exists(path)) << uri;
    const std::string midicsv = findOnPath("midicsv");
    if (midicsv.empty())
        TONQUIL_MISSING_TOOL("midicsv (Debian package midicsv)");
    const std::string csv = run(midicsv + " '" + path + "'");
    EXPECT_NE(csv.find("Note_on_c"), std::string::npos) << csv;
    EXPECT_NE(csv.find("End_track"), std::string::npos) << csv;
    fs::remove(path);
    EXPECT_EQ(host.finish(), 0);
}

TEST_F(EditorWindow, OpenedAndClosed200TimesWhilePlayingLeavesNothingBehind)
{
    XTestClient display(server->display());
    ASSERT_TRUE(display.ok());
    TestHostProcess host(server->display(), {});
    ASSERT_TRUE(host.started());
    ASSERT_EQ(words(host.readLine()).at(0), "ready");
    const size_t topLevels = display.children(display.root()).size();
    const std::vector<std::string> before = words(host.command("window"));
    ASSERT_GE(before.size(), 14u);

    const std::vector<std::string> cycle = words(host.command("cycle 200", 240000));
    ASSERT_EQ(cycle.size(), 13u) << "no answer in time";
    EXPECT_EQ(cycle[2], "200") << "opened every time";
    EXPECT_EQ(cycle[4], cycle[5]) << "file descriptors before and after";
    EXPECT_EQ(cycle[7], "0") << "no window left in the host's";
    EXPECT_EQ(cycle[9], "0") << "no handler left on the run loop";
    EXPECT_EQ(cycle[11], cycle[12]) << "shared memory segments of the frames before and after";
    display.sync();
    EXPECT_EQ(display.children(display.root()).size(), topLevels) << "no stray top-level window";

    const std::vector<std::string> after = words(host.command("window"));
    ASSERT_GE(after.size(), 14u);
    EXPECT_EQ(after[7], "1") << "open again afterwards";
    EXPECT_EQ(after[11], before[11]) << "file descriptors with the editor open";
    EXPECT_GT(std::stoll(after[13]), std::stoll(before[13])) << "the audio thread played meanwhile";
    // In the sanitizer build the leak check runs as the host exits.
    EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace Dravlin::Testing
