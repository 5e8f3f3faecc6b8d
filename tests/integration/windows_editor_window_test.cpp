// Tonquil's Windows editor in a real window: the Windows build's test host runs under wine on
// an Xvfb that the test starts, loads the bundle's Windows module, plays through its processor
// and shows the editor in a top-level window with "HWND". The test reads the screen back,
// clicks, scrolls and drags with XTEST, as a user's mouse does, drops a take onto a Windows
// drop target of its own and has the host open and close the editor again and again.
//
// A Linux program: the Windows build runs it (tests/integration/CMakeLists.txt) and names, in
// the file that TONQUIL_WINDOWS_WINDOW_TESTS names, a setting a line (NAME=value): WINE_RUN
// (tools/wine-run.sh), WINE_PREFIX (a prefix that these tests alone use, one at a time),
// FONTCONFIG_FILE (the fonts wine shows), TEST_HOST, DROP_TARGET, URL_RECORDER and RENDER (the
// Windows programs, as Linux paths), PLUGIN (the module, as wine names it), WEB_SITE_HOST and
// SCREENSHOT_DIR.

#include "tests/integration/editor_window_probes.h"
#include "tests/support/missing_tool.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "tests/support/x11/wine_server.h"
#include "tests/support/x11/x_test_client.h"
#include "tests/support/x11/xvfb_suite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace Dravlin::Testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The first program of a run may make the wine prefix, and wine starts its services.
constexpr int kStartWithinMs = 180000;

std::string setting(const std::string& name)
{
    static const std::map<std::string, std::string> settings = [] {
        std::map<std::string, std::string> read;
        const char* file = std::getenv("TONQUIL_WINDOWS_WINDOW_TESTS");
        std::ifstream in(file ? file : "");
        for (std::string line; std::getline(in, line);)
        {
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                read[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return read;
    }();
    const auto it = settings.find(name);
    return it == settings.end() ? std::string() : it->second;
}

// Where the editor's inside lies on the screen, as the host's "window" answers it.
struct Placement
{
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::string> answer;
};

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WindowsEditorWindow : public XvfbSuite
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* name : {"WINE_RUN", "WINE_PREFIX", "TEST_HOST", "DROP_TARGET", "URL_RECORDER",
                                 "RENDER", "PLUGIN", "WEB_SITE_HOST", "SCREENSHOT_DIR"})
            ASSERT_FALSE(setting(name).empty())
                << name << " is not set: these tests run from the Windows build, which names their settings";
        prefix = setting("WINE_PREFIX");
        // A server left by a test that was killed belongs to a display that is gone.
        stopWineServer(prefix);
        fs::create_directories(setting("SCREENSHOT_DIR"));
        input = std::make_unique<XTestClient>(server->display());
        ASSERT_TRUE(input->ok()) << "no connection with XTEST to " << server->display();
    }
    void TearDown() override
    {
        if (!prefix.empty())
            stopWineServer(prefix);
    }

    std::vector<std::string> wineEnvironment(bool stream = true) const
    {
        std::vector<std::string> environment = {"DISPLAY=" + server->display()};
        if (stream)
            environment.push_back("TONQUIL_WINE_STREAM=1");
        if (!setting("FONTCONFIG_FILE").empty())
            environment.push_back("FONTCONFIG_FILE=" + setting("FONTCONFIG_FILE"));
        return environment;
    }
    // A Windows program of the build, talked to a line at a time.
    std::unique_ptr<TestHostProcess> startHost(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> args = {prefix, setting("TEST_HOST"), "--commands"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        auto host = std::make_unique<TestHostProcess>(setting("WINE_RUN"), args, wineEnvironment(), true);
        ready = host->started() ? words(host->readLine(kStartWithinMs)) : std::vector<std::string>();
        return host;
    }
    std::unique_ptr<LineProcess> startDropTarget(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> args = {prefix, setting("DROP_TARGET")};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return std::make_unique<LineProcess>(setting("WINE_RUN"), args, wineEnvironment(), false);
    }
    // A Windows program run to its end, its output discarded; its exit status.
    int runWine(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> args = {prefix};
        args.insert(args.end(), arguments.begin(), arguments.end());
        LineProcess program(setting("WINE_RUN"), args, wineEnvironment(false), false);
        while (program.started() && !program.readLine(kStartWithinMs).empty())
        {
        }
        return program.finish("", kStartWithinMs);
    }

    static Placement placement(TestHostProcess& host)
    {
        Placement where;
        where.answer = words(host.command("window"));
        if (where.answer.size() >= 6 && where.answer[1] == "window")
        {
            where.x = std::stoi(where.answer[3]);
            where.y = std::stoi(where.answer[4]);
            std::sscanf(where.answer[5].c_str(), "%dx%d", &where.width, &where.height);
        }
        return where;
    }
    // The editor's inside as the X server shows it.
    Picture screen(const Placement& where) const
    {
        input->sync();
        return Picture(input->capture(input->root(), where.x, where.y, where.width, where.height));
    }
    // Looks at the screen until it shows what is asked for; false when it did not within the
    // time. The last look is written to the screenshot folder under name.
    template <class Shows>
    bool waitForScreen(TestHostProcess& host, const Placement& where, const std::string& name, Shows shows)
    {
        const bool shown = waitUntil(
            [&] {
                host.command("wait 20");
                const Picture picture = screen(where);
                return picture.ok() && shows(picture);
            },
            std::chrono::milliseconds(kDrawnWithinMs));
        screen(where).writePng(shot(name));
        return shown;
    }
    std::string shot(const std::string& name) const
    {
        return setting("SCREENSHOT_DIR") + "/windows-" + name + ".png";
    }
    // A point of the editor, in points, on the screen.
    static std::pair<int, int> onScreen(const Placement& where, double x, double y, double scale)
    {
        return {where.x + static_cast<int>(x * scale), where.y + static_cast<int>(y * scale)};
    }
    void clickAt(const Placement& where, double x, double y, double scale, uint8_t button = 1)
    {
        const auto [sx, sy] = onScreen(where, x, y, scale);
        input->click(sx, sy, button);
    }
    // A Windows path of the prefix's drives as a Linux path.
    std::string linuxPath(const std::string& windowsPath) const
    {
        if (windowsPath.size() < 3 || windowsPath[1] != ':')
            return windowsPath;
        std::string rest = windowsPath.substr(2);
        for (char& c : rest)
            c = c == '\\' ? '/' : c;
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
        return prefix + "/dosdevices/" + drive + ":" + rest;
    }

    std::string prefix;
    std::unique_ptr<XTestClient> input;
    std::vector<std::string> ready;
};

TEST_F(WindowsEditorWindow, OpensAtItsSizeOnTheEventsPage)
{
    for (const auto& [scale, size] : {std::pair{1, "640x478"}, std::pair{2, "1280x956"}})
    {
        auto host = startHost({"--scale", std::to_string(scale)});
        ASSERT_EQ(ready.size(), 3u) << "the host did not start";
        EXPECT_EQ(ready[0], "ready");
        EXPECT_EQ(ready[2], size);
        const Placement where = placement(*host);
        ASSERT_GE(where.answer.size(), 18u);
        EXPECT_EQ(where.answer[5], size) << "the editor's window has the editor's size";
        EXPECT_EQ(where.answer[7], "1") << "one child in the host's window";
        EXPECT_EQ(where.answer[17], "1") << "the editor's window class is registered";
        EXPECT_TRUE(waitForScreen(*host, where, "events-scale" + std::to_string(scale),
                                  [&](const Picture& p) {
                                      return selectedSegment(p, scale) == 0
                                             && shownPage(p, scale) == "events";
                                  }))
            << "at scale " << scale;
        EXPECT_EQ(host->finish(), 0);
    }
}

TEST_F(WindowsEditorWindow, HostResizesAndContentScalesGiveTheEditorsSizes)
{
    auto host = startHost({});
    ASSERT_FALSE(ready.empty()) << "the host did not start";
    int n = 0;
    for (const SizeStep& step : kSizeSteps)
    {
        ASSERT_EQ(host->command(step.command), step.answer);
        const Placement where = placement(*host);
        EXPECT_EQ(where.width, step.width) << step.command << ": the editor's window follows";
        EXPECT_EQ(where.height, step.height) << step.command;
        EXPECT_TRUE(waitForScreen(*host, where, "size-" + std::to_string(++n),
                                  [&](const Picture& p) {
                                      return selectedSegment(p, step.scale) == 0
                                             && shownPage(p, step.scale) == "events";
                                  }))
            << step.command << ": drawn at the new scale";
    }
    EXPECT_EQ(host->finish(), 0);
}

// A host that gives no content scale gets the editor at its window's DPI, here 192 in a
// prefix of this test's own (wine reads it from the registry when a program starts); a
// content scale that the host gives wins over it.
TEST_F(WindowsEditorWindow, WithoutAContentScaleTheEditorTakesItsWindowsDpi)
{
    prefix = setting("WINE_PREFIX") + "-192dpi";
    stopWineServer(prefix);
    ASSERT_EQ(runWine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                       "/d", "192", "/f"}),
              0);
    auto host = startHost({"--no-audio"});
    ASSERT_EQ(ready.size(), 3u) << "the host did not start";
    EXPECT_EQ(ready[2], "1280x956") << "the editor asked the host for room at twice its size";
    Placement where = placement(*host);
    EXPECT_EQ(where.answer.size() > 5 ? where.answer[5] : "", "1280x956");
    EXPECT_TRUE(waitForScreen(*host, where, "dpi-192", [](const Picture& p) {
        return selectedSegment(p, 2) == 0 && shownPage(p, 2) == "events";
    })) << "drawn at scale 2";

    ASSERT_EQ(host->command("scale 1"), "ok scale 640x478");
    where = placement(*host);
    EXPECT_EQ(where.width, 640);
    EXPECT_EQ(where.height, 478);
    EXPECT_TRUE(waitForScreen(*host, where, "dpi-192-scale1", [](const Picture& p) {
        return selectedSegment(p, 1) == 0 && shownPage(p, 1) == "events";
    })) << "drawn at the host's scale";
    EXPECT_EQ(host->finish(), 0);
}

// Clicks on the page selector switch the pages; each page on the screen is, pixel for pixel,
// what the module draws offscreen for it (the render tool's picture of an editor that has
// seen nothing: the host plays nothing here).
TEST_F(WindowsEditorWindow, ClicksSwitchThePagesAndTheScreenShowsWhatTheEditorDraws)
{
    for (const int scale : {1, 2})
    {
        TempFolder pictures("tonquil-windows-pages");
        ASSERT_EQ(
            runWine({setting("RENDER"), "--plugin", setting("PLUGIN"), "--out",
                     "Z:" + pictures.path().string(), "--scale", std::to_string(scale), "--scene", "pages"}),
            0)
            << "the render tool";
        auto host = startHost({"--scale", std::to_string(scale), "--no-audio"});
        ASSERT_FALSE(ready.empty()) << "the host did not start";
        const Placement where = placement(*host);
        const std::pair<int, const char*> pages[] = {
            {0, "events"}, {2, "settings"}, {1, "chord"}, {0, "events"}};
        for (const auto& [segment, page] : pages)
        {
            if (&page != &pages[0].second)
                clickAt(where, kSegmentLeft + kSegmentWidth * segment + 64, kSegmentMiddleY, scale);
            const Picture offscreen((pictures.path() / (std::string(page) + ".png")).string());
            ASSERT_TRUE(offscreen.ok()) << page;
            long long differing = -1;
            const bool same =
                waitForScreen(*host, where, std::string("page-") + page + "-scale" + std::to_string(scale),
                              [&](const Picture& p) {
                                  if (selectedSegment(p, scale) != segment || shownPage(p, scale) != page)
                                      return false;
                                  differing = p.differingPixels(offscreen);
                                  return differing == 0;
                              });
            EXPECT_TRUE(same) << page << " at scale " << scale << ": " << differing
                              << " pixels differ from the offscreen picture";
        }
        EXPECT_EQ(host->finish(), 0);
    }
}

TEST_F(WindowsEditorWindow, TheWheelScrollsTheEventTable)
{
    auto host = startHost({});
    ASSERT_FALSE(ready.empty()) << "the host did not start";
    const Placement where = placement(*host);
    // Enough played for a take longer than the table shows: 12 events a second.
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<std::string> answer = words(host->command("window"));
        return answer.size() > 9 && std::stoll(answer[9]) > 1000;
    })) << "the audio thread plays";
    ASSERT_EQ(host->command("stop"), "ok stop");
    // The table: from below its header to its bottom, left of the scroll bar.
    const Placement table{where.x + 224, where.y + 61 + 24, 390, 380, {}};
    ASSERT_TRUE(waitForScreen(*host, where, "wheel-take", [](const Picture& p) {
        return p.at(13, 100) == kFrameSelected;
    })) << "the take is shown";
    // The last update of the table has arrived when two looks a while apart agree.
    ASSERT_TRUE(waitUntil([&] {
        const Picture first = screen(table);
        host->command("wait 300");
        return screen(table).differingPixels(first) == 0;
    }));
    const Picture top = screen(table);

    for (int notch = 0; notch < 3; ++notch)
        clickAt(where, 426, 263, 1, 5);
    EXPECT_TRUE(waitForScreen(*host, table, "wheel-down", [&](const Picture& p) {
        return p.differingPixels(top) > 1000;
    })) << "the wheel down scrolls the table";
    for (int notch = 0; notch < 3; ++notch)
        clickAt(where, 426, 263, 1, 4);
    EXPECT_TRUE(waitForScreen(*host, table, "wheel-up", [&](const Picture& p) {
        return p.differingPixels(top) == 0;
    })) << "as far up again, the table shows its top";
    EXPECT_EQ(host->finish(), 0);
}

// A take recorded from the host's playing is dragged by its icon out of the editor onto a
// window of another program, which takes it by OLE as a file (CF_HDROP) and as a virtual
// file (its name, size and bytes); midicsv reads the file at the path it received.
TEST_F(WindowsEditorWindow, ATakeDraggedOutArrivesAsAFile)
{
    const std::string midicsv = findOnPath("midicsv");
    if (midicsv.empty())
        TONQUIL_MISSING_TOOL("midicsv (Debian package midicsv)");
    auto host = startHost({});
    ASSERT_FALSE(ready.empty()) << "the host did not start";
    const Placement where = placement(*host);
    ASSERT_TRUE(waitForScreen(*host, where, "drag-take", [](const Picture& p) {
        return p.at(13, 100) == kFrameSelected;
    })) << "no selected take row";
    auto target = startDropTarget({"--at", "900,200,400,400"});
    ASSERT_NE(target->waitFor("ready", kStartWithinMs), "");

    // The row's icon: 170 points in and 31 down from the row's corner.
    const auto [iconX, iconY] = onScreen(where, 12 + 170, 61 + 31, 1);
    input->moveTo(iconX, iconY);
    input->press(1);
    for (int step = 1; step <= 10; ++step)
    {
        // At a hand's pace: a drag is a run of separate motions, not one jump.
        input->moveTo(iconX + (1100 - iconX) * step / 10, iconY + (400 - iconY) * step / 10);
        std::this_thread::sleep_for(20ms);
    }
    const std::string enter = target->waitFor("enter");
    ASSERT_NE(target->waitFor("position"), "") << "the drag reached the target";
    input->writePng(input->root(), shot("drag-screen"));
    input->release(1);
    ASSERT_NE(target->waitFor("finished"), "") << testing::PrintToString(target->seen);

    EXPECT_NE(enter.find("CF_HDROP"), std::string::npos) << enter;
    EXPECT_NE(enter.find("FileGroupDescriptorW"), std::string::npos) << enter;
    EXPECT_NE(enter.find("FileContents"), std::string::npos) << enter;
    std::string file, descriptor;
    std::vector<std::string> contents;
    for (const std::string& line : target->seen)
    {
        if (line.rfind("drop ", 0) == 0)
            EXPECT_EQ(line, "drop 1") << "the source allows a copy alone";
        else if (line.rfind("file ", 0) == 0)
            file = line.substr(5);
        else if (line.rfind("descriptor ", 0) == 0)
            descriptor = line.substr(11);
        else if (line.rfind("contents ", 0) == 0)
            contents.push_back(line);
    }
    ASSERT_FALSE(file.empty()) << testing::PrintToString(target->seen);
    const size_t name = file.find("vstMIDI{");
    ASSERT_NE(name, std::string::npos) << file;
    EXPECT_EQ(file.substr(file.size() - 4), ".mid");
    const std::string path = linuxPath(file);
    ASSERT_TRUE(fs::exists(path)) << file << " as " << path;
    EXPECT_EQ(descriptor, file.substr(name) + " " + std::to_string(fs::file_size(path)));
    ASSERT_EQ(contents.size(), 2u);
    const std::string size = std::to_string(fs::file_size(path));
    EXPECT_EQ(contents[0], "contents HGLOBAL " + size + " 1") << "the bytes of the file";
    EXPECT_EQ(contents[1], "contents ISTREAM " + size + " 1");

    const std::string csv = commandOutput(midicsv + " '" + path + "'");
    EXPECT_NE(csv.find("Note_on_c, 0, 60, 102"), std::string::npos) << "the C major chord played first\n"
                                                                    << csv;
    EXPECT_NE(csv.find("Note_on_c, 0, 64, 102"), std::string::npos) << csv;
    EXPECT_NE(csv.find("End_track"), std::string::npos) << csv;
    fs::remove(path);

    // The editor still hears the mouse: the drag gave the press back.
    clickAt(where, kSegmentLeft + kSegmentWidth * 2 + 64, kSegmentMiddleY, 1);
    EXPECT_TRUE(waitForScreen(*host, where, "drag-after",
                              [](const Picture& p) { return shownPage(p, 1) == "settings"; }));
    EXPECT_EQ(host->finish(), 0);
}

// Escape ends a drag, and so does a release over a window that takes nothing: the target hears
// the drag leave and nothing dropped, and the editor goes on hearing the mouse.
TEST_F(WindowsEditorWindow, EscapeOrAReleaseWhereNothingIsTakenDropsNothing)
{
    auto host = startHost({});
    ASSERT_FALSE(ready.empty()) << "the host did not start";
    const Placement where = placement(*host);
    ASSERT_TRUE(waitForScreen(*host, where, "cancel-take", [](const Picture& p) {
        return p.at(13, 100) == kFrameSelected;
    })) << "no selected take row";
    auto target = startDropTarget({"--at", "900,200,400,400", "--reject"});
    ASSERT_NE(target->waitFor("ready", kStartWithinMs), "");
    const auto [iconX, iconY] = onScreen(where, 12 + 170, 61 + 31, 1);
    for (const bool escape : {true, false})
    {
        // The keys go to the host's window, as a window manager has them go to the window the
        // user drags from (there is none here).
        ASSERT_TRUE(input->focusWindowAt(where.x, where.y));
        input->moveTo(iconX, iconY);
        input->press(1);
        for (int step = 1; step <= 10; ++step)
        {
            input->moveTo(iconX + (1100 - iconX) * step / 10, iconY + (400 - iconY) * step / 10);
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_NE(target->waitFor("position"), "") << "the drag reached the target";
        if (escape)
        {
            input->keyDown(0xff1b);  // Escape
            input->keyUp(0xff1b);
        }
        else
            input->release(1);
        EXPECT_NE(target->waitFor("leave"), "") << (escape ? "Escape" : "the release") << " ends the drag";
        if (escape)
            input->release(1);
        host->command("wait 100");
    }
    for (const std::string& line : target->seen)
        EXPECT_NE(line.rfind("drop", 0), 0u) << "nothing is dropped: " << line;
    clickAt(where, kSegmentLeft + kSegmentWidth * 1 + 64, kSegmentMiddleY, 1);
    EXPECT_TRUE(waitForScreen(*host, where, "cancel-after",
                              [](const Picture& p) { return shownPage(p, 1) == "chord"; }));
    EXPECT_EQ(host->finish(), 0);
}

TEST_F(WindowsEditorWindow, OpenedAndClosed200TimesWhilePlayingLeavesNothingBehind)
{
    auto host = startHost({});
    ASSERT_FALSE(ready.empty()) << "the host did not start";
    // Counted once the editor has drawn: its image is made for its first frame.
    ASSERT_EQ(host->command("wait 200"), "ok wait");
    const std::vector<std::string> before = words(host->command("window"));
    ASSERT_GE(before.size(), 18u);

    const std::vector<std::string> cycle = words(host->command("cycle 200", 600000));
    ASSERT_EQ(cycle.size(), 17u) << "no answer in time: " << testing::PrintToString(cycle);
    EXPECT_EQ(cycle[2], "200") << "opened every time";
    EXPECT_EQ(cycle[4], cycle[5]) << "GDI objects before and after";
    EXPECT_EQ(cycle[7], cycle[8]) << "USER objects before and after";
    EXPECT_EQ(cycle[10], cycle[11]) << "windows of the process before and after";
    EXPECT_EQ(cycle[14], "0") << "no timer fired for a window that is gone";
    EXPECT_EQ(cycle[16], "0") << "the window class goes with the last editor";

    ASSERT_EQ(host->command("wait 200"), "ok wait");
    const std::vector<std::string> after = words(host->command("window"));
    ASSERT_GE(after.size(), 18u);
    EXPECT_EQ(after[7], "1") << "open again afterwards";
    EXPECT_EQ(after[11], before[11]) << "GDI objects with the editor open";
    EXPECT_EQ(after[15], before[15]) << "windows with the editor open";
    EXPECT_EQ(after[17], "1") << "the class is back";
    EXPECT_GT(std::stoll(after[9]), std::stoll(before[9])) << "the audio thread played meanwhile";
    // The host closes the editor, unloads the module and runs its loop on: nothing of the
    // module may be called any more.
    EXPECT_EQ(host->finish(), 0);
}

// The settings page's buttons open the help and the other plug-ins pages: the shell starts
// what opens https addresses, here a stand-in that writes down the address it is given.
TEST_F(WindowsEditorWindow, TheSettingsPageOpensItsPagesThroughTheShell)
{
    TempFolder folder("tonquil-windows-urls");
    const fs::path log = folder.path() / "opened.txt";
    const std::string handler = "\"Z:" + setting("URL_RECORDER") + "\" \"Z:" + log.string() + "\" \"%1\"";
    ASSERT_EQ(runWine({"reg", "add", "HKLM\\Software\\Classes\\https\\shell\\open\\command", "/ve", "/d",
                       handler, "/f"}),
              0);
    auto host = startHost({"--no-audio"});
    ASSERT_FALSE(ready.empty()) << "the host did not start";
    const Placement where = placement(*host);
    clickAt(where, kSegmentLeft + kSegmentWidth * 2 + 64, kSegmentMiddleY, 1);
    ASSERT_TRUE(waitForScreen(*host, where, "settings",
                              [](const Picture& p) { return shownPage(p, 1) == "settings"; }));
    const std::string site = "https://" + setting("WEB_SITE_HOST");
    clickAt(where, 444 + 90, 49 + 377 + 18, 1);  // HELP
    ASSERT_TRUE(waitUntil([&] { return fileText(log) == site + "/help/tonquil/welcome/\n"; }))
        << "opened: " << fileText(log);
    clickAt(where, 16 + 90, 49 + 377 + 18, 1);  // MORE PLUGINS
    EXPECT_TRUE(waitUntil([&] {
        return fileText(log) == site + "/help/tonquil/welcome/\n" + site + "/plugins/\n";
    })) << "opened: "
        << fileText(log);
    EXPECT_EQ(host->finish(), 0);
}

}  // namespace
}  // namespace Dravlin::Testing
