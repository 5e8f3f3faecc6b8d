// A small Linux VST 3 host for Tonquil: loads the built bundle, makes and connects both
// components, opens the editor in a top-level X11 window with a poll loop as the run loop,
// and plays a generated chord pattern through the processor on an audio thread at real
// time with the transport rolling. For watching the editor live, and the harness of the
// window tests.
//
//   tonquil-test-host [--plugin Tonquil.so] [--seconds N] [--screenshot file.png]
//                     [--scale S] [--size WxH] [--no-audio] [--commands]
//
// Without --seconds it runs until the window goes or stdin closes. With --commands it reads
// one command a line from stdin and answers each with one line, "ok ..." or "error ...":
//   open | close | screenshot PATH | resize W H | scale S | wait MS | window | cycle N | quit
// "cycle N" opens and closes the editor N times and answers what it left: file descriptors,
// windows, run loop handlers and shared memory segments, each before and after.

#include "tools/host/plugin_instance.h"
#include "tests/support/x11/poll_loop.h"
#include "tests/support/x11/x_test_client.h"
#include "tools/test-host/audio_thread.h"
#include "tools/test-host/editor_window.h"
#include "tools/test-host/host_run_loop.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

using namespace Dravlin;
using namespace Dravlin::TestHost;

namespace {

struct Options
{
    std::string plugin = TONQUIL_PLUGIN_PATH;
    double seconds = 0;
    std::string screenshot;
    double scale = 1;
    int width = 0;
    int height = 0;
    bool audio = true;
    bool commands = false;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: tonquil-test-host [--plugin Tonquil.so] [--seconds N] [--screenshot file.png]\n"
                 "                         [--scale S] [--size WxH] [--no-audio] [--commands]\n");
    return 2;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--plugin" && hasValue)
            options.plugin = argv[++i];
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (arg == "--screenshot" && hasValue)
            options.screenshot = argv[++i];
        else if (arg == "--scale" && hasValue)
            options.scale = std::atof(argv[++i]);
        else if (arg == "--size" && hasValue)
        {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2)
                return false;
        }
        else if (arg == "--no-audio")
            options.audio = false;
        else if (arg == "--commands")
            options.commands = true;
        else
            return false;
    }
    return options.scale > 0;
}

int openDescriptors()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd"))
    {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count - 3;  // ".", ".." and the directory's own descriptor
}

// Shared memory segments this process made that still exist (the editor's frames).
int sharedSegments()
{
    std::FILE* list = std::fopen("/proc/sysvipc/shm", "r");
    if (!list)
        return 0;
    char line[512];
    int count = 0;
    std::fgets(line, sizeof line, list);  // the column names
    while (std::fgets(line, sizeof line, list))
    {
        long key, id, perms, size, creator = 0;
        if (std::sscanf(line, "%ld %ld %lo %ld %ld", &key, &id, &perms, &size, &creator) == 5
            && creator == ::getpid())
            ++count;
    }
    std::fclose(list);
    return count;
}

class Host
{
public:
    Host(const Options& options, Testing::XTestClient& display, PluginInstance& instance)
    : options(options)
    , display(display)
    , instance(instance)
    , runLoop(loop)
    , window(display, runLoop)
    {
        // The host's own connection is drained; nothing on it needs an answer.
        loop.addDescriptor(xcb_get_file_descriptor(display.get()), [this] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(this->display.get()))
                std::free(event);
            if (xcb_connection_has_error(this->display.get()))
                quitting = true;
        });
    }

    int run()
    {
        if (!window.open(instance.controller(), options.scale))
        {
            std::fprintf(stderr, "cannot open the editor: %s\n", window.problem().c_str());
            return 1;
        }
        if (options.width > 0)
            window.resize(options.width, options.height);
        if (options.commands)
        {
            inputId = loop.addDescriptor(0, [this] { readCommands(); });
            say("ready " + std::to_string(window.window()) + " " + size());
        }
        const auto end = std::chrono::steady_clock::now()
                         + std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::duration<double>(options.seconds));
        while (!quitting && (options.seconds <= 0 || std::chrono::steady_clock::now() < end))
            loop.runOnce(std::chrono::milliseconds(50));
        int status = 0;
        if (!options.screenshot.empty() && !screenshot(options.screenshot))
            status = 1;
        window.close();
        return status;
    }

private:
    std::string size() const
    {
        return std::to_string(window.width()) + "x" + std::to_string(window.height());
    }

    void say(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    // Lets the editor draw what waits, then reads the window back.
    bool screenshot(const std::string& path)
    {
        loop.runFor(std::chrono::milliseconds(150));
        display.sync();
        return display.writePng(window.window(), path);
    }

    void readCommands()
    {
        char buffer[4096];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0)
        {
            loop.remove(inputId);
            inputClosed = true;
        }
        else
            pending.append(buffer, static_cast<size_t>(n));
        // Commands run the loop themselves; what arrives meanwhile waits for its turn.
        if (processing)
            return;
        processing = true;
        for (size_t end; !quitting && (end = pending.find('\n')) != std::string::npos;)
        {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            command(line);
        }
        processing = false;
        if (inputClosed)
            quitting = true;
    }

    void command(const std::string& line)
    {
        std::istringstream in(line);
        std::string name;
        in >> name;
        if (name == "open")
            say(window.open(instance.controller(), options.scale) ? "ok open " + size()
                                                                  : "error " + window.problem());
        else if (name == "close")
        {
            window.close();
            say("ok close");
        }
        else if (name == "screenshot")
        {
            std::string path;
            in >> path;
            say(window.isOpen() && screenshot(path) ? "ok screenshot " + size() : "error screenshot");
        }
        else if (name == "resize")
        {
            int w = 0, h = 0;
            in >> w >> h;
            say(window.resize(w, h) ? "ok resize " + size() : "error resize");
        }
        else if (name == "scale")
        {
            double s = 1;
            in >> s;
            const bool done = window.setContentScale(s);
            loop.runFor(std::chrono::milliseconds(50));
            say(done ? "ok scale " + size() : "error scale");
        }
        else if (name == "wait")
        {
            int ms = 0;
            in >> ms;
            loop.runFor(std::chrono::milliseconds(ms));
            say("ok wait");
        }
        else if (name == "window")
        {
            int x = 0, y = 0, w = 0, h = 0;
            display.geometry(window.window(), x, y, w, h);
            say("ok window " + std::to_string(window.window()) + " " + std::to_string(x) + " "
                + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h) + " children "
                + std::to_string(display.children(window.window()).size()) + " handlers "
                + std::to_string(runLoop.registered()) + " fds " + std::to_string(openDescriptors())
                + " blocks " + std::to_string(audio ? audio->blocks() : 0));
        }
        else if (name == "cycle")
        {
            int count = 0;
            in >> count;
            const bool wasOpen = window.isOpen();
            window.close();
            const int before = openDescriptors();
            const int segmentsBefore = sharedSegments();
            int opened = 0;
            for (int i = 0; i < count; ++i)
            {
                if (!window.open(instance.controller(), options.scale))
                    break;
                ++opened;
                // Long enough for the first frame to be drawn.
                loop.runFor(std::chrono::milliseconds(25));
                window.close();
                loop.runOnce(std::chrono::milliseconds(0));
            }
            display.sync();
            say("ok cycle " + std::to_string(opened) + " fds " + std::to_string(before) + " "
                + std::to_string(openDescriptors()) + " children "
                + std::to_string(display.children(window.window()).size()) + " handlers "
                + std::to_string(runLoop.registered()) + " shm " + std::to_string(segmentsBefore) + " "
                + std::to_string(sharedSegments()));
            if (wasOpen)
                window.open(instance.controller(), options.scale);
        }
        else if (name == "quit")
        {
            quitting = true;
            say("ok quit");
        }
        else
            say("error unknown command " + name);
    }

public:
    AudioThread* audio = nullptr;

private:
    const Options& options;
    Testing::XTestClient& display;
    PluginInstance& instance;
    Testing::PollLoop loop;
    HostRunLoop runLoop;
    EditorWindow window;
    std::string pending;
    int inputId = 0;
    bool inputClosed = false;
    bool processing = false;
    bool quitting = false;
};

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    const char* display = std::getenv("DISPLAY");
    Testing::XTestClient connection(display ? display : "");
    if (!connection.get())
    {
        std::fprintf(stderr, "cannot connect to the X display %s\n", display ? display : "(DISPLAY not set)");
        return 1;
    }
    int status = 0;
    {
        PluginInstance instance(options.plugin);
        if (!instance.ok())
        {
            std::fprintf(stderr, "%s\n", instance.problem().c_str());
            return 1;
        }
        AudioThread audio(instance);
        Host host(options, connection, instance);
        if (options.audio)
        {
            audio.start();
            host.audio = &audio;
        }
        status = host.run();
        audio.stop();
    }
    return status;
}
