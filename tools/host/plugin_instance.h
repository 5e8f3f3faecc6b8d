#pragma once

// One instance of the plug-in as a Linux host makes it: both components created by class
// id from the module's factory, initialized with the host's context, connected to each
// other, the controller told the processor's state, and the processor set up and active.
// Edits that the controller reports reach the processor as parameter changes of the next
// block, as a host forwards them. The messages between the components go straight from one
// to the other, or through a rewriter of the host's, which may change them on their way.

#include "tools/host/plugin_module.h"
#include "tools/host/test_host_application.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Dravlin::Testing {

// The host context both components get. Both threads ask it for messages at once, so it
// keeps no reference count: it outlives the components it is given to.
class HostContext : public Steinberg::Vst::IHostApplication
{
public:
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        return messages.getName(name);
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override
    {
        return messages.createInstance(cid, iid, obj);
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    TestHostApplication messages;
};

// Sees each message before the component it is for; any thread the message is sent on.
class MessageRewriter
{
public:
    virtual ~MessageRewriter() = default;
    virtual void toController(Steinberg::Vst::IMessage* message) = 0;
    virtual void toProcessor(Steinberg::Vst::IMessage* message) = 0;
};

class PluginInstance : public Steinberg::Vst::IComponentHandler
{
public:
    static constexpr double kSampleRate = 48000;
    static constexpr Steinberg::int32 kBlockSize = 256;

    // The rewriter, when given, outlives the instance.
    explicit PluginInstance(const std::string& modulePath, MessageRewriter* rewriter = nullptr);
    virtual ~PluginInstance();

    bool ok() const { return failure.empty(); }
    const std::string& problem() const { return failure; }
    Steinberg::Vst::IEditController* controller() const { return edit; }
    Steinberg::Vst::IAudioProcessor* processor() const { return audio; }

    // Stops the processor and starts it again, as a host does around a change of its setup:
    // the processor then stores every event that still waits for its storage thread.
    void restartProcessing();

    // Audio thread: the edits waiting since the last call; never waits for the UI thread.
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> takeEdits();

    // IComponentHandler (UI thread)
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Relay;

    PluginModule module;
    HostContext host;
    std::unique_ptr<Relay> relayToController;
    std::unique_ptr<Relay> relayToProcessor;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* edit = nullptr;
    Steinberg::Vst::IAudioProcessor* audio = nullptr;
    Steinberg::Vst::IConnectionPoint* processorPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    bool active = false;
    std::mutex editsMutex;
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> edits;
    std::string failure;
};

}  // namespace Dravlin::Testing
