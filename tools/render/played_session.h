#pragma once

// The built plug-in as a host runs it (both components made by the module's factory, joined,
// set up and active), the transport and notes played block by block, and the editor open
// offscreen, so that its pages show what was played.

#include "tools/host/offscreen_editor.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/process_data_builder.h"
#include "tools/render/fixed_take_clock.h"
#include "tools/render/scenes.h"

#include <memory>
#include <string>

namespace Dravlin::Rendering {

class PlayedSession
{
public:
    explicit PlayedSession(const SceneOptions& options);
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
    // Shows the page on both sides: the controller's parameter, and the processor's in the
    // next block, as a host forwards an edit. The processor is restarted first, so that the
    // take list it then sends holds every event played, however far its storage thread got.
    void showPage(double mainMode);
    Testing::OffscreenEditor& editor() { return *view; }
    bool write(const std::string& path);

private:
    std::unique_ptr<FixedTakeClock> clock;  // before the instance, which uses it
    Testing::PluginInstance instance;
    Testing::ProcessDataBuilder nextBlock{Testing::PluginInstance::kBlockSize};
    std::unique_ptr<Testing::OffscreenEditor> view;
    std::string failure;
};

}  // namespace Dravlin::Rendering
