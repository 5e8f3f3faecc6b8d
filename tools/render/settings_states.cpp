// The settings page in each of its states. The update check asks the maker's server, whose
// address is fixed in the built plug-in, so this scene runs the controller in this process
// against the tests' servers on this machine (under wine those of
// tests/update/loopback_servers.py), with the bundle's UI description.

#include "controller/controller_state.h"
#include "controller/wrenfold_controller.h"
#include "platform/module_path.h"
#include "processor/plugin_ids.h"
#include "tests/support/offscreen_editor.h"
#include "tests/support/test_host_application.h"
#include "tests/update/test_servers.h"
#include "tonquil_version.h"
#include "tools/render/scenes.h"

#include "ui/tasks/tasks.h"
#include "ui/uidesc/resourcefolder.h"
#include "ui/views/ctextbutton.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/common/memorystream.h"

#include <cstdio>

using namespace Steinberg;

namespace Dravlin::Rendering {

namespace {

class LocalController : public WrenfoldController
{
public:
    std::string url;
    Ui::CTextButton* checkButton() const { return btnCheckForUpdates; }

protected:
    std::string updateTextUrl() const override { return url; }
};

}  // namespace

bool renderSettingsStates(const SceneOptions& options)
{
    Ui::setResourceFolder(Platform::bundleResourcesFolder(options.plugin));
    Testing::TestServers servers;
    const std::string missing = servers.url(servers.reply(404, "not here"));
    const std::string same = servers.url(servers.reply(200, kVersionText));
    const std::string newer = servers.url(servers.reply(200, "1.0.2.0"));
    Testing::TestHostApplication host;
    auto* controller = new LocalController();
    controller->initialize(&host);
    // The zoom reaches the editor as a host hands it over: in the controller's state.
    MemoryStream state;
    writeControllerState(&state, options.zoom);
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    controller->setState(&state);
    bool ok = true;
    {
        Testing::OffscreenEditor editor(controller->createView("editor"));
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(editor.view());
        if (scaling)
            scaling->setContentScaleFactor(options.scale);
        if (editor.attach() != kResultOk)
        {
            std::fprintf(stderr, "the editor does not open offscreen\n");
            controller->release();
            return false;
        }
        controller->setParamNormalized(kParamMainMode, 1.0);
        const auto write = [&](const char* name) {
            editor.render();
            const std::string path = options.out + "/" + name + options.suffix + ".png";
            if (!editor.writePng(path))
            {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                ok = false;
                return;
            }
            std::printf("%s (%d x %d)\n", path.c_str(), editor.width(), editor.height());
        };
        const auto press = [&](const std::string& url) {
            controller->url = url;
            Ui::CTextButton* button = controller->checkButton();
            button->setValue(1.0f);
            button->valueChanged();
            button->setValue(0.0f);
            button->valueChanged();
        };
        const auto finish = [&] {
            Ui::Tasks::waitForBackgroundTasks();
            Ui::Tasks::runMainQueue();
        };

        write("settings");
        press(missing);
        write("settings-checking");
        finish();
        write("settings-failed");
        press(same);
        finish();
        write("settings-up-to-date");
        press(newer);
        finish();
        write("settings-newer");
        editor.remove();
    }
    controller->terminate();
    controller->release();
    Ui::Tasks::runMainQueue();
    Ui::Tasks::stopBackgroundQueue();
    return ok;
}

}  // namespace Dravlin::Rendering
