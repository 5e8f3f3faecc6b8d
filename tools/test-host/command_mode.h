#pragma once

// The test host's command mode, the same on every system: one command a line in, one answer
// a line out, "ok ..." or "error ...":
//   open | close | screenshot PATH | resize W H | scale S | wait MS | window | cycle N | stop
//   | quit
// "stop" ends the playing (the takes stay, for a look at them that nothing changes); "cycle N" opens and
// closes the editor N times and answers what it left behind, as the system counts it
// (HostSession::leftovers), before and after.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Dravlin::TestHost {

// The system's half: the editor's window, the UI thread's loop, and what can be counted.
class HostSession
{
public:
    virtual ~HostSession() = default;

    virtual bool openEditor() = 0;
    virtual void closeEditor() = 0;
    virtual bool isEditorOpen() const = 0;
    // Why the last open failed.
    virtual std::string problem() const = 0;
    // The editor's size as the host knows it, "WxH".
    virtual std::string editorSize() const = 0;
    virtual bool resizeEditor(int width, int height) = 0;
    virtual bool setContentScale(double scale) = 0;
    // Lets the editor draw what waits, then writes its window's picture.
    virtual bool screenshot(const std::string& path) = 0;
    // Runs the UI thread's loop for a while.
    virtual void runFor(std::chrono::milliseconds duration) = 0;
    // Ends the audio thread's playing.
    virtual void stopPlaying() = 0;
    // What "window" answers after "ok window ": the window, where it lies, its size, and the
    // system's counts.
    virtual std::string describeWindow() = 0;
    // What an editor may leave behind, counted now; and the answer's words for two counts.
    virtual std::vector<long long> leftovers() = 0;
    virtual std::string reportLeftovers(const std::vector<long long>& before,
                                        const std::vector<long long>& after) = 0;
};

class CommandMode
{
public:
    CommandMode(HostSession& session, std::function<void(const std::string&)> say);

    // Input as it arrives; every whole line is run, in order. Commands run the loop
    // themselves: what arrives meanwhile waits for its turn.
    void receive(const char* data, size_t size);
    // The input ended: the host quits once what has arrived has run.
    void inputEnded();
    bool quitting() const { return quit; }

private:
    void runPending();
    void command(const std::string& line);

    HostSession& session;
    std::function<void(const std::string&)> say;
    std::string pending;
    bool processing = false;
    bool ended = false;
    bool quit = false;
};

}  // namespace Dravlin::TestHost
