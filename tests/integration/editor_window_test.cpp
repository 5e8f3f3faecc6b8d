// Tonquil's editor in a real X11 window: the test host loads the built bundle, plays through
// the processor on its audio thread and shows the editor in a top-level window of an Xvfb
// that the test starts; the test reads the window back, clicks into it with XTEST and has
// the host open and close the editor again and again.

#include "tests/integration/editor_window_probes.h"
#include "tests/support/x11/x_test_client.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/support/x11/xvfb_suite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;

// The test host in command mode on this display.
class LinuxTestHost : public TestHostProcess
{
public:
    LinuxTestHost(const std::string& display, const std::vector<std::string>& arguments)
    : TestHostProcess(TONQUIL_TEST_HOST_PATH, withCommands(arguments), {"DISPLAY=" + display}, true)
    {
    }

private:
    static std::vector<std::string> withCommands(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> args = {"--commands"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return args;
    }
};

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
    LinuxTestHost host(server->display(), {});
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
    LinuxTestHost host(server->display(), {});
    ASSERT_TRUE(host.started());
    ASSERT_EQ(words(host.readLine()).at(0), "ready");
    int n = 0;
    for (const SizeStep& step : kSizeSteps)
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
        LinuxTestHost host(server->display(), {"--scale", scale == 1 ? "1" : "2"});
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

// The XDND drop target program on this display.
class DropTargetProcess : public LineProcess
{
public:
    DropTargetProcess(const std::string& display, const std::string& geometry)
    : LineProcess(TONQUIL_DROP_TARGET_PATH, {"--at", geometry}, {"DISPLAY=" + display}, false)
    {
    }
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

// A take recorded from the host's playing is dragged by its icon out of the editor's window
// into another program, which receives the take as a MIDI file.
TEST_F(EditorWindow, ATakeDraggedOutArrivesAsAMidiFile)
{
    XTestClient input(server->display());
    ASSERT_TRUE(input.ok());
    LinuxTestHost host(server->display(), {});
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
    const std::string csv = commandOutput(midicsv + " '" + path + "'");
    EXPECT_NE(csv.find("Note_on_c"), std::string::npos) << csv;
    EXPECT_NE(csv.find("End_track"), std::string::npos) << csv;
    fs::remove(path);
    EXPECT_EQ(host.finish(), 0);
}

TEST_F(EditorWindow, OpenedAndClosed200TimesWhilePlayingLeavesNothingBehind)
{
    XTestClient display(server->display());
    ASSERT_TRUE(display.ok());
    LinuxTestHost host(server->display(), {});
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
