#pragma once

// The built plug-in as a host runs it (both components made by the module's factory, joined,
// set up and active), the transport and notes played block by block, and the editor open
// offscreen, so that its pages show what was played.

#include "tests/support/offscreen_editor.h"
#include "tests/support/plugin_instance.h"
#include "tests/support/process_data_builder.h"

#include <memory>
#include <string>

namespace Dravlin::Rendering {

class PlayedSession
{
public:
    PlayedSession(const std::string& pluginPath, double zoom, float contentScale);
    ~PlayedSession();
    PlayedSession(const PlayedSession&) = delete;
    PlayedSession& operator=(const PlayedSession&) = delete;

    // Empty when the plug-in loaded, joined and opened its editor.
    const std::string& error() const { return failure; }

    // The next block to play: fill its events and parameter changes, then process it.
    Testing::ProcessDataBuilder& block() { return nextBlock; }
    void process();
    // Moves the transport to a position in quarter notes (a jump, as when the host loops).
    void jumpTo(double quarters);

    // Runs the UI thread's tasks a few times, as the host's run loop would.
    void settle();
    void showPage(double mainMode);
    Testing::OffscreenEditor& editor() { return *view; }
    bool write(const std::string& path);

private:
    Testing::PluginInstance instance;
    Testing::ProcessDataBuilder nextBlock{Testing::PluginInstance::kBlockSize};
    std::unique_ptr<Testing::OffscreenEditor> view;
    std::string failure;
};

}  // namespace Dravlin::Rendering
