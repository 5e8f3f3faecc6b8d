/*
 * Talks to a child program over pipes, one line at a time, and samples pixels of editor pictures
 * to tell which page is drawn. Output gathers in one buffer that readLine cuts into lines; waitFor
 * and command both go through it, so every line handed out also lands in seen. The page checks
 * multiply fixed editor points by the scale and read them through Picture::at, so they need a
 * picture that loaded and covers those points.
 */
#include "tests/integration/editor_window_probes.h"

#include "tests/support/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace Dravlin::Testing {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const is otherwise local to its source file.
const Rgb kFrameSelected{0, 100, 150};

namespace {

const Rgb kSelectedSegment{36, 36, 36};
const Rgb kOtherSegment{17, 17, 17};
const Rgb kTablePanel{42, 42, 42};
const Rgb kButton{36, 36, 36};

}  // namespace

LineProcess::LineProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, bool withInput)
{
    // Without input the pair stays -1, so command() returns an empty string at once. When a pipe
    // cannot be made, pid stays -1 and started() is false.
    int in[2] = {-1, -1}, out[2];
    if ((withInput && ::pipe2(in, O_CLOEXEC) != 0) || ::pipe2(out, O_CLOEXEC) != 0)
        return;
    pid = spawnProgram(program, arguments, environment, in[0], out[1]);
    // The child's ends are closed here because readLine() would see no end of file while this
    // process still held the write end.
    if (in[0] >= 0)
        ::close(in[0]);
    ::close(out[1]);
    toProgram = in[1];
    fromProgram = out[0];
}

LineProcess::~LineProcess()
{
    // A pid of -1 would make kill() signal every process it may reach, so a program not started or
    // already finished is passed over.
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        waitOrKill(pid, 5000);
    }
    if (toProgram >= 0)
        ::close(toProgram);
    if (fromProgram >= 0)
        ::close(fromProgram);
}

std::string LineProcess::readLine(int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        // The buffer is searched before the clock is read, so a line that came with an earlier
        // chunk is returned even when no time is left. Text without a newline stays in the buffer.
        const size_t newline = buffer.find('\n');
        if (newline != std::string::npos)
        {
            std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            seen.push_back(line);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        // A negative time-out would make poll() wait without limit, hence the test of left before
        // the call.
        pollfd p{fromProgram, POLLIN, 0};
        if (fromProgram < 0 || left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return {};
        char chunk[4096];
        const ssize_t n = ::read(fromProgram, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string LineProcess::waitFor(const std::string& prefix, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return {};
        // An empty line and a time-out both come back as an empty string; only the growth of seen
        // tells them apart.
        const size_t lines = seen.size();
        const std::string line = readLine(static_cast<int>(left));
        if (seen.size() == lines)
            return {};  // nothing came: the time is up or the output ended
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line;
    }
}

std::string LineProcess::command(const std::string& line, int timeoutMs)
{
    const std::string text = line + "\n";
    if (toProgram < 0 || ::write(toProgram, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return {};
    return readLine(timeoutMs);
}

int LineProcess::finish(const std::string& quitLine, int timeoutMs)
{
    if (pid <= 0)
        return -1;
    // Waiting for the answer and waiting for the exit each get the full timeoutMs.
    if (!quitLine.empty())
        command(quitLine, timeoutMs);
    if (toProgram >= 0)
        ::close(toProgram);
    // The -1 here and in pid keeps the destructor from closing or killing twice; fromProgram stays
    // open, so remaining output can still be read.
    toProgram = -1;
    const int status = waitOrKill(pid, timeoutMs);
    pid = -1;
    return status;
}

TestHostProcess::~TestHostProcess()
{
    // Runs before the base destructor, so a running host is asked to quit before any SIGTERM.
    if (started())
        finish();
}

Picture::Picture(const std::string& path)
: surface(cairo_image_surface_create_from_png(path.c_str()))
{
}

// The invalid format yields a cairo error surface rather than null, which ok() then reports.
Picture::Picture(cairo_surface_t* image)
: surface(image ? image : cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0))
{
}

Picture::Picture(cairo_surface_t* image, int x, int y, int width, int height)
: surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height))
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The negative offset moves pixel (x, y) of image to (0, 0): with x = 700, column 705 lands in
    // column 5.
    cairo_set_source_surface(cr, image, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

Picture::~Picture()
{
    cairo_surface_destroy(surface);
}

bool Picture::ok() const
{
    return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

int Picture::width() const
{
    return cairo_image_surface_get_width(surface);
}

int Picture::height() const
{
    return cairo_image_surface_get_height(surface);
}

// Coordinates are truncated, not range-checked, and must lie inside the picture: 223.5 reads
// column 223. A pixel of 0x2a2a2a gives 42, 42, 42.
Rgb Picture::at(double x, double y) const
{
    const auto* row =
        cairo_image_surface_get_data(surface) + static_cast<int>(y) * cairo_image_surface_get_stride(surface);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(x)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

bool Picture::writePng(const std::string& path) const
{
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

long long Picture::differingPixels(const Picture& other) const
{
    if (!ok() || !other.ok() || width() != other.width() || height() != other.height())
        return static_cast<long long>(std::max(width(), other.width())) * std::max(height(), other.height());
    long long differing = 0;
    for (int y = 0; y < height(); ++y)
    {
        for (int x = 0; x < width(); ++x)
            differing += at(x, y) != other.at(x, y);
    }
    return differing;
}

int selectedSegment(const Picture& picture, double scale)
{
    int selected = -1;
    for (int i = 0; i < 3; ++i)
    {
        // Samples 8 points inside each left edge: x is 244, 373.33 and 502.66 at scale 1.
        const Rgb colour = picture.at((kSegmentLeft + kSegmentWidth * i + 8) * scale, 14 * scale);
        if (colour == kSelectedSegment)
            selected = selected < 0 ? i : 99;
        else if (colour != kOtherSegment)
            return -2;
    }
    return selected;
}

std::string shownPage(const Picture& picture, double scale)
{
    const bool table = picture.at(223.5 * scale, 150 * scale) == kTablePanel;
    const Rgb key = picture.at(24 * scale, 451 * scale);
    const bool keyboard = key.red > 200 && key.green > 200 && key.blue > 200;
    const bool button = picture.at(226 * scale, 285 * scale) == kButton;
    // The bools add up as integers; no match or several matches both mean unknown.
    if (table + keyboard + button != 1)
        return "unknown";
    return table ? "events" : keyboard ? "chord" : "settings";
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Standard error is not captured and the exit status is dropped.
std::string commandOutput(const std::string& command)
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

}  // namespace Dravlin::Testing
