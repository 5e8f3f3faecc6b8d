// A small Linux VST 3 host for Tonquil: loads the built bundle, makes and connects both
// components, opens the editor in a top-level X11 window with a poll loop as the run loop,
// and plays a generated chord pattern through the processor on an audio thread at real
// time with the transport rolling. For watching the editor live, and the harness of the
// window tests.
//
// Its options are host_options.h's, its command mode command_mode.h's. Without --seconds it
// runs until the window goes or stdin closes. "cycle N" answers what the editors left: file
// descriptors before and after, windows and run loop handlers after, and shared memory
// segments before and after.

#include "tools/host/plugin_instance.h"
#include "tests/support/x11/poll_loop.h"
#include "tests/support/x11/process_counts.h"
#include "tests/support/x11/x_test_client.h"
#include "tools/test-host/audio_thread.h"
#include "tools/test-host/command_mode.h"
#include "tools/test-host/host_options.h"
#include "tools/test-host/host_run_loop.h"
#include "tools/test-host/x11_editor_window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Dravlin;
using namespace Dravlin::TestHost;

namespace {

class Host : public HostSession
{
public:
    Host(const HostOptions& options, Testing::XTestClient& display, PluginInstance& instance)
    : options(options)
    , display(display)
    , instance(instance)
    , runLoop(loop)
    , window(display, runLoop)
    , commands(*this, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    })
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
            std::printf("ready %u %s\n", window.window(), editorSize().c_str());
            std::fflush(stdout);
        }
        const auto end = std::chrono::steady_clock::now()
                         + std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::duration<double>(options.seconds));
        while (!quitting && !commands.quitting()
               && (options.seconds <= 0 || std::chrono::steady_clock::now() < end))
            loop.runOnce(std::chrono::milliseconds(50));
        int status = 0;
        if (!options.screenshot.empty() && !screenshot(options.screenshot))
            status = 1;
        window.close();
        return status;
    }

    // HostSession
    bool openEditor() override { return window.open(instance.controller(), options.scale); }
    void closeEditor() override { window.close(); }
    bool isEditorOpen() const override { return window.isOpen(); }
    std::string problem() const override { return window.problem(); }
    std::string editorSize() const override
    {
        return std::to_string(window.width()) + "x" + std::to_string(window.height());
    }
    bool resizeEditor(int width, int height) override { return window.resize(width, height); }
    bool setContentScale(double scale) override { return window.setContentScale(scale); }
    bool screenshot(const std::string& path) override
    {
        loop.runFor(std::chrono::milliseconds(150));
        display.sync();
        return display.writePng(window.window(), path);
    }
    void runFor(std::chrono::milliseconds duration) override
    {
        if (duration.count() == 0)
            loop.runOnce(duration);
        else
            loop.runFor(duration);
    }
    void stopPlaying() override
    {
        if (audio)
            audio->stop();
    }
    std::string describeWindow() override
    {
        int x = 0, y = 0, w = 0, h = 0;
        display.geometry(window.window(), x, y, w, h);
        return std::to_string(window.window()) + " " + std::to_string(x) + " " + std::to_string(y) + " "
               + std::to_string(w) + "x" + std::to_string(h) + " children "
               + std::to_string(display.children(window.window()).size()) + " handlers "
               + std::to_string(runLoop.registered()) + " fds "
               + std::to_string(Testing::openDescriptorCount()) + " blocks "
               + std::to_string(audio ? audio->blocks() : 0);
    }
    // File descriptors and shared memory segments.
    std::vector<long long> leftovers() override
    {
        display.sync();
        return {Testing::openDescriptorCount(), Testing::sharedMemorySegmentCount()};
    }
    std::string reportLeftovers(const std::vector<long long>& before,
                                const std::vector<long long>& after) override
    {
        return "fds " + std::to_string(before[0]) + " " + std::to_string(after[0]) + " children "
               + std::to_string(display.children(window.window()).size()) + " handlers "
               + std::to_string(runLoop.registered()) + " shm " + std::to_string(before[1]) + " "
               + std::to_string(after[1]);
    }

    AudioThread* audio = nullptr;

private:
    void readCommands()
    {
        char buffer[4096];
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0)
        {
            loop.remove(inputId);
            commands.inputEnded();
        }
        else
            commands.receive(buffer, static_cast<size_t>(n));
    }

    const HostOptions& options;
    Testing::XTestClient& display;
    PluginInstance& instance;
    Testing::PollLoop loop;
    HostRunLoop runLoop;
    X11EditorWindow window;
    CommandMode commands;
    int inputId = 0;
    bool quitting = false;
};

}  // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    options.plugin = TONQUIL_PLUGIN_PATH;
    if (!parseHostOptions(argc, argv, options))
    {
        std::fputs(hostUsage(), stderr);
        return 2;
    }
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
