#include "tools/render/played_session.h"

#include "processor/plugin_ids.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Rendering {

PlayedSession::PlayedSession(const SceneOptions& options)
: clock(options.takeClock ? std::make_unique<FixedTakeClock>(*options.takeClock) : nullptr)
, instance(options.plugin, clock.get())
{
    const double zoom = options.zoom;
    const float contentScale = options.scale;
    if (!instance.ok())
    {
        failure = instance.problem();
        return;
    }
    nextBlock.setSampleRate(Testing::PluginInstance::kSampleRate)
        .setTempo(120.0)
        .setPlaying(true)
        .setNumSamples(Testing::PluginInstance::kBlockSize)
        .setProjectTimeMusic(0);

    IEditController* controller = instance.controller();
    MemoryStream state;
    IBStreamer writer(&state, kLittleEndian);
    writer.writeInt32(1);
    writer.writeDouble(zoom);
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    controller->setState(&state);
    view = std::make_unique<Testing::OffscreenEditor>(controller->createView(ViewType::kEditor));
    if (!view->view())
    {
        failure = "the controller gives no editor";
        return;
    }
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view->view());
    if (scaling)
        scaling->setContentScaleFactor(contentScale);
    if (view->attach() != kResultOk)
        failure = "the editor does not open offscreen";
}

PlayedSession::~PlayedSession()
{
    if (view && view->isAttached())
        view->remove();
}

void PlayedSession::process()
{
    instance.processor()->process(nextBlock.data());
    nextBlock.nextBlock();
}

void PlayedSession::jumpTo(double quarters)
{
    nextBlock.setProjectTimeMusic(quarters);
    nextBlock.setProjectTimeSamples(
        static_cast<int64>(quarters * 60.0 / 120.0 * Testing::PluginInstance::kSampleRate));
}

void PlayedSession::settle()
{
    for (int i = 0; i < 4; ++i)
        view->idle();
}

void PlayedSession::showPage(double mainMode)
{
    instance.restartProcessing();
    instance.controller()->setParamNormalized(kParamMainMode, mainMode);
    nextBlock.inputParameterChanges().addPoint(kParamMainMode, 0, mainMode);
    process();
    settle();
}

bool PlayedSession::write(const std::string& path)
{
    settle();
    view->render();
    return view->writePng(path);
}

}  // namespace Dravlin::Rendering
