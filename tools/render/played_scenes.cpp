// The scenes that play into the built plug-in and show what its editor made of it.

#include "processor/plugin_ids.h"
#include "tests/support/event_list.h"
#include "tools/render/played_session.h"
#include "tools/render/scenes.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Rendering {

namespace {

constexpr ParamID kChannel1 = kParamMidiMapBase;  // channel 1's block of mapped parameters

bool started(const PlayedSession& session)
{
    if (session.error().empty())
        return true;
    std::fprintf(stderr, "%s\n", session.error().c_str());
    return false;
}

bool written(PlayedSession& session, const SceneOptions& options, const std::string& name)
{
    const std::string path = options.out + "/" + name + options.suffix + ".png";
    if (!session.write(path))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), session.editor().width(), session.editor().height());
    return true;
}

// A bar of notes: a note on and its note off per quarter note.
void playNotes(PlayedSession& session, int blocks, int16 firstPitch)
{
    for (int b = 0; b < blocks; ++b)
    {
        const auto pitch = static_cast<int16>(firstPitch + b % 12);
        session.block().inputEvents().add(Testing::makeNoteOn(0, pitch, 0.8f, 0, b));
        session.block().inputEvents().add(Testing::makeNoteOff(200, pitch, 0.0f, 0, b));
        session.process();
    }
}

}  // namespace

bool renderTakes(const SceneOptions& options)
{
    PlayedSession session(options);
    if (!started(session))
        return false;
    // Five passes over the same bars: every jump back starts a take.
    for (int take = 0; take < 5; ++take)
    {
        // A take is known by the millisecond it began; a host's takes never begin in one.
        const auto began =
            std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
        while (std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now())
               == began)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        session.jumpTo(0);
        playNotes(session, 3 + 2 * take, static_cast<int16>(48 + 5 * take));
    }
    session.showPage(0.0);
    session.settle();
    // Select the third take with a click on its row's text.
    session.editor().click(60, 61 + 66 * 2 + 20);
    return written(session, options, "events-takes");
}

bool renderEventKinds(const SceneOptions& options)
{
    PlayedSession session(options);
    if (!started(session))
        return false;
    // Before the project's start. Mapped parameters are read before a block's events, so
    // they come in blocks of their own, after the note they follow, to stay in one take.
    session.jumpTo(-3.5);
    session.block().inputEvents().add(Testing::makeNoteOn(0, 60, 0.8f, 0, 1));
    session.block().inputEvents().add(Testing::makePolyPressure(64, 60, 0.4f, 0, 1));
    session.process();
    auto& mapped = session.block().inputParameterChanges();
    mapped.addPoint(kChannel1 + 7, 96, 100 / 127.0);                     // a controller
    mapped.addPoint(kChannel1 + kMidiMapPitchBend, 128, 0.75);           // pitch bend
    mapped.addPoint(kChannel1 + kMidiMapChannelPressure, 160, 0.5);      // channel pressure
    mapped.addPoint(kChannel1 + kMidiMapProgramChange, 192, 5 / 127.0);  // program change
    session.block().inputEvents().add(Testing::makeNoteOff(224, 60, 0.0f, 0, 1));
    session.process();
    session.jumpTo(-0.25);
    const uint8 sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    session.block().inputEvents().add(Testing::makeData(0, sysex, sizeof sysex));
    session.block().inputEvents().add(Testing::makeNoteOn(128, 67, 1.0f, 9, 2));
    session.block().inputEvents().add(Testing::makeNoteOff(200, 67, 0.0f, 9, 2));
    session.process();
    session.block().inputParameterChanges().addPoint(kChannel1 + 123, 64, 0.0);  // all notes off
    session.process();
    // Far into the project.
    session.jumpTo(123456.75);
    playNotes(session, 3, 72);
    session.showPage(0.0);
    return written(session, options, "events-kinds");
}

bool renderLongTake(const SceneOptions& options)
{
    PlayedSession session(options);
    if (!started(session))
        return false;
    // 100 000 events: the two start-of-take messages, then 16 notes a block.
    session.jumpTo(0);
    int sent = 0;
    while (sent < 100000 - 3)
    {
        for (int i = 0; i < 16 && sent < 100000 - 3; ++i, sent += 2)
        {
            const auto pitch = static_cast<int16>(36 + (sent / 2) % 48);
            session.block().inputEvents().add(Testing::makeNoteOn(i * 16, pitch, 0.7f, 0, sent));
            session.block().inputEvents().add(Testing::makeNoteOff(i * 16 + 8, pitch, 0.0f, 0, sent));
        }
        session.process();
    }
    session.showPage(0.0);
    session.settle();
    // Scroll the table to the middle: three rows a notch.
    for (int notch = 0; notch < 100000 / 2 / 3; ++notch)
        session.editor().wheel(420, 250, -1);
    return written(session, options, "events-long");
}

bool renderChords(const SceneOptions& options)
{
    PlayedSession session(options);
    if (!started(session))
        return false;
    session.showPage(0.5);
    struct Held
    {
        const char* name;
        std::vector<int16> notes;
    } sets[] = {
        {"chord-nothing", {}},         {"chord-one-note", {60}},         {"chord-fifth", {60, 67}},
        {"chord-major", {60, 64, 67}}, {"chord-no-chord", {60, 61, 63}}, {"chord-minor-7", {57, 60, 64, 67}},
        {"chord-outside", {23, 89}},
    };
    bool ok = true;
    int32 id = 0;
    for (const Held& held : sets)
    {
        for (int16 note : held.notes)
            session.block().inputEvents().add(Testing::makeNoteOn(0, note, 0.8f, 0, ++id));
        if (held.notes.empty())
            session.block().inputEvents().add(Testing::makeNoteOff(0, 0, 0.0f, 0, ++id));
        session.process();
        ok = written(session, options, held.name) && ok;
        for (int16 note : held.notes)
            session.block().inputEvents().add(Testing::makeNoteOff(0, note, 0.0f, 0, ++id));
        session.process();
    }
    return ok;
}

}  // namespace Dravlin::Rendering
