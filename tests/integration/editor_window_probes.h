#pragma once

// What the window tests of both systems share: the test host, or another program, talked to a
// line at a time; pictures of the editor read back; and where the shipped description's
// colours tell the pages apart.

#include <cairo.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace Dravlin::Testing {

// The host's size commands, the test host's answers and the editor's size and scale after
// each: the size rule as a host meets it (scales, resizes kept in proportion and between zoom
// 1 and 3).
struct SizeStep
{
    const char* command;
    const char* answer;
    int width, height;
    double scale;
};
inline const SizeStep kSizeSteps[] = {
    {"scale 2", "ok scale 1280x956", 1280, 956, 2},
    {"scale 1", "ok scale 640x478", 640, 478, 1},
    {"resize 1000 800", "ok resize 1000x746", 1000, 746, 1000 / 640.0},
    {"resize 2000 100", "ok resize 1920x1434", 1920, 1434, 3},
    {"resize 500 900", "ok resize 640x478", 640, 478, 1},
};

// A program whose standard output the test reads a line at a time (a CR before the newline
// is dropped: Windows programs write CR LF), and whose standard input it may write to.
class LineProcess
{
public:
    LineProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, bool withInput);
    ~LineProcess();
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    bool started() const { return pid > 0; }
    // The next line, or "" when none comes within the time-out.
    std::string readLine(int timeoutMs = 20000);
    // The first line starting with prefix, or "" when none comes in time; every line read
    // on the way is kept in seen.
    std::string waitFor(const std::string& prefix, int timeoutMs = 10000);
    // Writes the line and answers the next line read.
    std::string command(const std::string& line, int timeoutMs = 20000);
    // Sends quitLine (when not empty), closes the input and waits for the end; the exit
    // status, or -1 when it had to be killed.
    int finish(const std::string& quitLine, int timeoutMs = 30000);

    std::vector<std::string> seen;

private:
    pid_t pid = -1;
    int toProgram = -1;
    int fromProgram = -1;
    std::string buffer;
};

// The test host in command mode: "quit" ends it.
class TestHostProcess : public LineProcess
{
public:
    using LineProcess::LineProcess;
    ~TestHostProcess();
    int finish(int timeoutMs = 30000) { return LineProcess::finish("quit", timeoutMs); }
};

struct Rgb
{
    int red, green, blue;
    bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// A picture read back: a PNG file, or a part of a cairo image.
class Picture
{
public:
    explicit Picture(const std::string& path);
    // Takes the image over (a null one makes a picture that is not ok()).
    explicit Picture(cairo_surface_t* image);
    // The rectangle of image, copied; image stays the caller's.
    Picture(cairo_surface_t* image, int x, int y, int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const;
    int width() const;
    int height() const;
    Rgb at(double x, double y) const;
    bool writePng(const std::string& path) const;
    // Pixels whose colour differs from other's at the same place (every one when the sizes
    // differ).
    long long differingPixels(const Picture& other) const;

private:
    cairo_surface_t* surface;
};

// Colours of the shipped description that tell the pages apart, and where to look (points).
extern const Rgb kFrameSelected;  // the frame of the selected take row
constexpr double kSegmentLeft = 236, kSegmentWidth = 129.33, kSegmentMiddleY = 24;

// Which of the page selector's three segments is drawn selected: 0..2, -1 for none, 99 for
// more than one, -2 when the selector is not there.
int selectedSegment(const Picture& picture, double scale);
// "events", "chord", "settings" or "unknown", by the event table's panel, a white key of the
// big keyboard and a button of the settings page.
std::string shownPage(const Picture& picture, double scale);

std::vector<std::string> words(const std::string& line);
// What a shell command writes to its standard output.
std::string commandOutput(const std::string& command);

// How long the host may take to draw what it was asked for, even under the sanitizers.
constexpr int kDrawnWithinMs = 20000;

}  // namespace Dravlin::Testing
