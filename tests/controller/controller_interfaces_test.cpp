#include "tests/controller/controller_fixture.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstunits.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {
namespace {

using Interfaces = ControllerTest;

TEST_F(Interfaces, AnswersItsInterfacesAndNotIUnitInfo)
{
    struct Case
    {
        const char* name;
        const TUID& iid;
        bool answered;
    };
    const Case cases[] = {
        {"FUnknown", FUnknown::iid, true},
        {"IPluginBase", IPluginBase::iid, true},
        {"IEditController", IEditController::iid, true},
        {"IEditController2", IEditController2::iid, true},
        {"IConnectionPoint", IConnectionPoint::iid, true},
        {"IMidiMapping", IMidiMapping::iid, true},
        {"INoteExpressionController", INoteExpressionController::iid, true},
        {"IDependent", IDependent::iid, true},
        {"FObject", FObject::iid, true},
        {"IUnitInfo", IUnitInfo::iid, false},
        {"IProgramListData", IProgramListData::iid, false},
        {"IComponent", IComponent::iid, false},
        {"IAudioProcessor", IAudioProcessor::iid, false},
        {"IKeyswitchController", IKeyswitchController::iid, false},
    };
    FUnknown* controllerIdentity = nullptr;
    ASSERT_EQ(unknown->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&controllerIdentity)),
              kResultOk);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        void* obj = reinterpret_cast<void*>(0x1);
        const tresult result = unknown->queryInterface(c.iid, &obj);
        if (!c.answered)
        {
            EXPECT_EQ(result, kNoInterface);
            EXPECT_EQ(obj, nullptr);
            continue;
        }
        ASSERT_EQ(result, kResultOk);
        ASSERT_NE(obj, nullptr);
        // Every answer is the same object and carries one reference of its own.
        auto* answered = static_cast<FUnknown*>(obj);
        FUnknown* identity = nullptr;
        ASSERT_EQ(answered->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&identity)), kResultOk);
        EXPECT_EQ(identity, controllerIdentity);
        identity->release();
        EXPECT_EQ(answered->release(), 5u) << "the fixture holds four references, this test one";
    }
    controllerIdentity->release();
}

TEST_F(Interfaces, EachInterfacePointsAtItsOwnPart)
{
    EXPECT_EQ(static_cast<void*>(mapping), static_cast<IMidiMapping*>(&editorSide()));
    EXPECT_EQ(static_cast<void*>(expressions), static_cast<INoteExpressionController*>(&editorSide()));
    EXPECT_EQ(static_cast<void*>(controller), static_cast<IEditController*>(&editorSide()));
    // A call through each reaches the controller.
    ParamID id = 0;
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 1, 1, id), kResultOk);
    EXPECT_EQ(id, 1151u);
    EXPECT_EQ(expressions->getNoteExpressionCount(0, 0), 6);
}

TEST_F(Interfaces, ReferencesCountUpAndDown)
{
    EXPECT_EQ(unknown->addRef(), 5u);
    EXPECT_EQ(mapping->addRef(), 6u);
    EXPECT_EQ(expressions->addRef(), 7u);
    EXPECT_EQ(expressions->release(), 6u);
    EXPECT_EQ(mapping->release(), 5u);
    EXPECT_EQ(unknown->release(), 4u);
}

TEST_F(Interfaces, TerminateLetsGoOfTheHostAndThePeer)
{
    // A peer connection point that counts how it is used.
    class Peer : public FObject, public IConnectionPoint
    {
    public:
        tresult PLUGIN_API connect(IConnectionPoint*) SMTG_OVERRIDE { return kResultOk; }
        tresult PLUGIN_API disconnect(IConnectionPoint*) SMTG_OVERRIDE
        {
            ++disconnects;
            return kResultOk;
        }
        tresult PLUGIN_API notify(IMessage*) SMTG_OVERRIDE { return kResultOk; }
        DEFINE_INTERFACES
        DEF_INTERFACE(IConnectionPoint)
        END_DEFINE_INTERFACES(FObject)
        REFCOUNT_METHODS(FObject)
        int disconnects = 0;
    };
    auto* peer = new Peer;
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(unknown->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&point)), kResultOk);
    EXPECT_EQ(point->connect(nullptr), kInvalidArgument);
    EXPECT_EQ(point->connect(peer), kResultOk);
    EXPECT_EQ(point->connect(peer), kResultFalse) << "one peer at a time";

    EXPECT_EQ(controller->terminate(), kResultOk);
    initialized = false;
    EXPECT_EQ(peer->disconnects, 1);
    // Neither the peer nor the host context is held any more.
    EXPECT_EQ(peer->release(), 0u);
    EXPECT_EQ(host.addRef(), 2u);
    EXPECT_EQ(host.release(), 1u);
    point->release();
}

TEST(ControllerLifetime, ReleasedWithoutEverBeingInitialized)
{
    FUnknown* unknown = WrenfoldController::createInstance(nullptr);
    IEditController* controller = nullptr;
    ASSERT_EQ(unknown->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)),
              kResultOk);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(controller))
        << "created as its IEditController";
    EXPECT_EQ(controller->release(), 1u);
    EXPECT_EQ(unknown->release(), 0u);
}

TEST(ControllerLifetime, ReleasedAfterAFullSession)
{
    TestHostApplication host;
    FUnknown* unknown = WrenfoldController::createInstance(nullptr);
    auto* controller = static_cast<IEditController*>(unknown);
    ASSERT_EQ(controller->initialize(&host), kResultOk);
    EXPECT_EQ(controller->setParamNormalized(kParamBypass, 1.0), kResultTrue);
    MemoryStream saved;
    EXPECT_EQ(controller->getState(&saved), kResultOk);
    saved.seek(0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(controller->setState(&saved), kResultOk);
    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(unknown->release(), 0u);
    EXPECT_EQ(host.addRef(), 2u) << "the host context is no longer held";
    host.release();
}

}  // namespace
}  // namespace Dravlin::Testing
