#include "tools/render/played_session.h"

#include "recording/plugin_ids.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Rendering {

PlayedSession::PlayedSession(const std::string& pluginPath, double zoom, float contentScale)
: module(pluginPath)
{
    if (!module.error().empty())
    {
        failure = "cannot load " + pluginPath + ": " + module.error();
        return;
    }
    component = module.create<IComponent>(kWrenfoldProcessorUID);
    edit = module.create<IEditController>(kWrenfoldControllerUID);
    if (!component || !edit || component->initialize(&host) != kResultOk || edit->initialize(&host) != kResultOk)
    {
        failure = "cannot make the processor and the controller";
        return;
    }
    component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&processorPoint));
    edit->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
    component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
    if (!processorPoint || !controllerPoint || !processor)
    {
        failure = "the components lack their interfaces";
        return;
    }
    processorPoint->connect(controllerPoint);
    controllerPoint->connect(processorPoint);
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    processor->setupProcessing(setup);
    component->setActive(true);
    nextBlock.setSampleRate(48000.0).setTempo(120.0).setPlaying(true).setNumSamples(512).setProjectTimeMusic(0);

    MemoryStream state;
    IBStreamer writer(&state, kLittleEndian);
    writer.writeInt32(1);
    writer.writeDouble(zoom);
    state.seek(0, IBStream::kIBSeekSet, nullptr);
    edit->setState(&state);
    view = std::make_unique<Testing::OffscreenEditor>(edit->createView(ViewType::kEditor));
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
    view.reset();
    if (component)
        component->setActive(false);
    if (processorPoint && controllerPoint)
    {
        processorPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(processorPoint);
    }
    for (FUnknown* each : {static_cast<FUnknown*>(processor), static_cast<FUnknown*>(processorPoint),
                           static_cast<FUnknown*>(controllerPoint)})
    {
        if (each)
            each->release();
    }
    if (edit)
    {
        edit->terminate();
        edit->release();
    }
    if (component)
    {
        component->terminate();
        component->release();
    }
}

void PlayedSession::process()
{
    processor->process(nextBlock.data());
    nextBlock.nextBlock();
}

void PlayedSession::jumpTo(double quarters)
{
    nextBlock.setProjectTimeMusic(quarters);
    nextBlock.setProjectTimeSamples(static_cast<int64>(quarters * 24000));
}

void PlayedSession::settle()
{
    for (int i = 0; i < 4; ++i)
        view->idle();
}

void PlayedSession::showPage(double mainMode)
{
    edit->setParamNormalized(kParamMainMode, mainMode);
    settle();
}

bool PlayedSession::write(const std::string& path)
{
    settle();
    view->render();
    return view->writePng(path);
}

}  // namespace Dravlin::Rendering
