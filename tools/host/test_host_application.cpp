/*
 * Answers what a plug-in asks of its host: a fixed name, and new message or attribute list objects
 * handed out as interface pointers. Each message shares ownership of the live counter, so the
 * counter stays valid even for a message that outlives this object.
 */
#include "tools/host/test_host_application.h"

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS(TestHostApplication, IHostApplication, IHostApplication::iid)

TestHostApplication::TestHostApplication()
: live_(std::make_shared<std::atomic<int>>(0)){FUNKNOWN_CTOR}

TestHostApplication::~TestHostApplication(){FUNKNOWN_DTOR}

tresult PLUGIN_API TestHostApplication::getName(String128 name)
{
    static const char16_t kName[] = u"Test host";
    // The bound includes the terminator: nine letters and the zero make ten units.
    for (size_t i = 0; i < sizeof(kName) / sizeof(kName[0]); ++i)
        name[i] = kName[i];
    return kResultOk;
}

tresult PLUGIN_API TestHostApplication::createInstance(TUID cid, TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    const FUID classId = FUID::fromTUID(cid);
    const FUID interfaceId = FUID::fromTUID(iid);
    if (classId == IMessage::iid && interfaceId == IMessage::iid)
    {
        // This total only grows; TestMessage's constructor and destructor move the live count.
        ++created_;
        *obj = static_cast<IMessage*>(new TestMessage(live_));
        return kResultOk;
    }
    if (classId == IAttributeList::iid && interfaceId == IAttributeList::iid)
    {
        *obj = static_cast<IAttributeList*>(new TestAttributeList);
        return kResultOk;
    }
    return kResultFalse;
}

}  // namespace Dravlin::Testing
