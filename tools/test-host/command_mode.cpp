/*
 * Cuts arriving bytes into lines and runs each as a command on the session, answering through the
 * callback. Commands can run the session's loop, which may deliver more input while one is still
 * at work; such input is only stored, and the outermost runPending() gets to it later. Reaching
 * the end of the input sets the quit flag once the stored lines have run.
 */
#include "tools/test-host/command_mode.h"

#include <sstream>

namespace Dravlin::TestHost {

CommandMode::CommandMode(HostSession& session, std::function<void(const std::string&)> say)
: session(session)
, say(std::move(say))
{
}

void CommandMode::receive(const char* data, size_t size)
{
    pending.append(data, size);
    runPending();
}

void CommandMode::inputEnded()
{
    ended = true;
    runPending();
}

void CommandMode::runPending()
{
    // A nested call returns at once: the loop below is already active further up the stack and
    // will find the new text.
    if (processing)
        return;
    processing = true;
    // The search is repeated for each line because a command may have let more text arrive. After
    // "open\nscr" the line "open" runs and "scr" waits for its rest; after "quit" nothing further
    // is run.
    for (size_t end; !quit && (end = pending.find('\n')) != std::string::npos;)
    {
        std::string line = pending.substr(0, end);
        // Taken out before the command runs, so a line is never run twice and new input joins what
        // is left.
        pending.erase(0, end + 1);
        // Accepts lines ended by CR LF too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        command(line);
    }
    processing = false;
    // If the end came during a command, the nested call returned early and it is here that the
    // flag takes effect.
    if (ended)
        quit = true;
}

void CommandMode::command(const std::string& line)
{
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name == "open")
        say(session.openEditor() ? "ok open " + session.editorSize() : "error " + session.problem());
    else if (name == "close")
    {
        session.closeEditor();
        say("ok close");
    }
    else if (name == "screenshot")
    {
        std::string path;
        in >> path;
        say(session.isEditorOpen() && session.screenshot(path) ? "ok screenshot " + session.editorSize()
                                                               : "error screenshot");
    }
    else if (name == "resize")
    {
        // Missing numbers stay 0: "resize 800" asks for 800 by 0.
        int w = 0, h = 0;
        in >> w >> h;
        say(session.resizeEditor(w, h) ? "ok resize " + session.editorSize() : "error resize");
    }
    else if (name == "scale")
    {
        double s = 1;
        in >> s;
        const bool done = session.setContentScale(s);
        // The loop runs before the answer is put together, so a resize handled in that time shows
        // in the reported size.
        session.runFor(std::chrono::milliseconds(50));
        say(done ? "ok scale " + session.editorSize() : "error scale");
    }
    else if (name == "wait")
    {
        int ms = 0;
        in >> ms;
        session.runFor(std::chrono::milliseconds(ms));
        say("ok wait");
    }
    else if (name == "window")
        say("ok window " + session.describeWindow());
    else if (name == "cycle")
    {
        int count = 0;
        in >> count;
        const bool wasOpen = session.isEditorOpen();
        // Both counts are taken with the editor closed, so an editor that was open beforehand
        // isn't mistaken for something left behind.
        session.closeEditor();
        const std::vector<long long> before = session.leftovers();
        int opened = 0;
        for (int i = 0; i < count; ++i)
        {
            // The answer gives the number of successful openings: if the fourth of ten fails, it
            // says 3.
            if (!session.openEditor())
                break;
            ++opened;
            // Long enough for the first frame to be drawn.
            session.runFor(std::chrono::milliseconds(25));
            session.closeEditor();
            session.runFor(std::chrono::milliseconds(0));
        }
        const std::vector<long long> after = session.leftovers();
        say("ok cycle " + std::to_string(opened) + " " + session.reportLeftovers(before, after));
        // Reopened only after the second count, to give the user back the editor that was there.
        if (wasOpen)
            session.openEditor();
    }
    else if (name == "stop")
    {
        session.stopPlaying();
        say("ok stop");
    }
    else if (name == "quit")
    {
        quit = true;
        say("ok quit");
    }
    else
        say("error unknown command " + name);
}

}  // namespace Dravlin::TestHost
