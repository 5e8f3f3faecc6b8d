#include "tests/support/plugin_instance.h"

#include "processor/plugin_ids.h"

#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {

tresult PLUGIN_API HostContext::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid)
        || FUnknownPrivate::iidEqual(iid, IHostApplication::iid))
    {
        *object = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

// Stands for one component at the other's connection point, as a host's proxy does.
class PluginInstance::Relay final : public IConnectionPoint
{
public:
    Relay(IConnectionPoint* target, MessageRewriter* rewriter, bool toController)
    : target(target)
    , rewriter(rewriter)
    , toController(toController)
    {
    }
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        if (!message)
            return kInvalidArgument;
        if (toController)
            rewriter->toController(message);
        else
            rewriter->toProcessor(message);
        return target->notify(message);
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid)
            || FUnknownPrivate::iidEqual(iid, IConnectionPoint::iid))
        {
            *object = static_cast<IConnectionPoint*>(this);
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    IConnectionPoint* target;
    MessageRewriter* rewriter;
    bool toController;
};

PluginInstance::PluginInstance(const std::string& modulePath, MessageRewriter* rewriter)
: module(modulePath)
{
    if (!module.error().empty())
    {
        failure = "cannot load " + modulePath + ": " + module.error();
        return;
    }
    component = module.create<IComponent>(kWrenfoldProcessorUID);
    edit = module.create<IEditController>(kWrenfoldControllerUID);
    if (!component || !edit || component->initialize(&host) != kResultOk
        || edit->initialize(&host) != kResultOk)
    {
        failure = "cannot make and initialize both components";
        return;
    }
    component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&audio));
    component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&processorPoint));
    edit->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
    if (!audio || !processorPoint || !controllerPoint)
    {
        failure = "the components lack IAudioProcessor or IConnectionPoint";
        return;
    }
    if (rewriter)
    {
        relayToController = std::make_unique<Relay>(controllerPoint, rewriter, true);
        relayToProcessor = std::make_unique<Relay>(processorPoint, rewriter, false);
        processorPoint->connect(relayToController.get());
        controllerPoint->connect(relayToProcessor.get());
    }
    else
    {
        processorPoint->connect(controllerPoint);
        controllerPoint->connect(processorPoint);
    }
    edit->setComponentHandler(this);

    MemoryStream state;
    if (component->getState(&state) == kResultOk)
    {
        state.seek(0, IBStream::kIBSeekSet, nullptr);
        edit->setComponentState(&state);
    }
    ProcessSetup setup{kRealtime, kSample32, kBlockSize, kSampleRate};
    if (audio->setupProcessing(setup) != kResultOk || component->setActive(true) != kResultOk)
    {
        failure = "cannot set up processing";
        return;
    }
    active = true;
    audio->setProcessing(true);
}

PluginInstance::~PluginInstance()
{
    if (active)
    {
        audio->setProcessing(false);
        component->setActive(false);
    }
    if (processorPoint && controllerPoint)
    {
        processorPoint->disconnect(relayToController ? relayToController.get() : controllerPoint);
        controllerPoint->disconnect(relayToProcessor ? relayToProcessor.get() : processorPoint);
    }
    if (edit)
        edit->setComponentHandler(nullptr);
    for (FUnknown* unknown : {static_cast<FUnknown*>(audio), static_cast<FUnknown*>(processorPoint),
                              static_cast<FUnknown*>(controllerPoint)})
    {
        if (unknown)
            unknown->release();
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

void PluginInstance::restartProcessing()
{
    if (!active)
        return;
    audio->setProcessing(false);
    component->setActive(false);
    component->setActive(true);
    audio->setProcessing(true);
}

tresult PLUGIN_API PluginInstance::performEdit(ParamID id, ParamValue value)
{
    std::lock_guard<std::mutex> lock(editsMutex);
    edits.emplace_back(id, value);
    return kResultOk;
}

std::vector<std::pair<ParamID, double>> PluginInstance::takeEdits()
{
    std::vector<std::pair<ParamID, double>> taken;
    std::unique_lock<std::mutex> lock(editsMutex, std::try_to_lock);
    if (lock.owns_lock())
        taken.swap(edits);
    return taken;
}

tresult PLUGIN_API PluginInstance::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid)
        || FUnknownPrivate::iidEqual(iid, IComponentHandler::iid))
    {
        *object = static_cast<IComponentHandler*>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

}  // namespace Dravlin::Testing
