#pragma once

// The host context handed to initialize() in tests. It creates TestMessage and
// TestAttributeList and counts the messages it made and those still alive, so a test can
// prove that a component released every message it allocated. Use it in place of the SDK's
// HostApplication, whose attribute list leaks an empty binary attribute and copies from a
// null pointer when given one without data.

#include "tools/host/test_message.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <atomic>
#include <memory>

namespace Dravlin::Testing {

class TestHostApplication : public Steinberg::Vst::IHostApplication
{
public:
    TestHostApplication();
    TestHostApplication(const TestHostApplication&) = delete;
    TestHostApplication& operator=(const TestHostApplication&) = delete;
    virtual ~TestHostApplication();

    tresult PLUGIN_API getName(Steinberg::Vst::String128 name) SMTG_OVERRIDE;
    // IMessage and IAttributeList, each asked for by its own class and interface id.
    tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;

    int createdMessages() const { return created_.load(); }
    int liveMessages() const { return live_->load(); }

    DECLARE_FUNKNOWN_METHODS

private:
    std::atomic<int> created_{0};
    std::shared_ptr<std::atomic<int>> live_;
};

}  // namespace Dravlin::Testing
