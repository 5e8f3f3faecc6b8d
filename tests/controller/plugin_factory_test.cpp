#include "controller/plugin_factory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstnoteexpression.h"
#include "processor/plugin_ids.h"
#include "sdk/plugin_factory.h"
#include "tonquil_version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {
namespace {

std::u16string wide(const char16* text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

TEST(PluginFactory, OneFactoryWhileReferenced)
{
    IPluginFactory* first = GetPluginFactory();
    IPluginFactory* second = GetPluginFactory();
    EXPECT_EQ(first, second);
    EXPECT_EQ(gPluginFactory, first);
    EXPECT_EQ(second->release(), 1u);  // the second call added exactly one reference
    EXPECT_EQ(first->release(), 0u);
    EXPECT_EQ(gPluginFactory, nullptr);

    // Released to zero: the next call builds a new factory with the same classes.
    IPluginFactory* again = GetPluginFactory();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->countClasses(), 2);
    EXPECT_EQ(again->release(), 0u);
}

class Factory : public testing::Test
{
protected:
    void SetUp() override { factory = owned(GetPluginFactory()); }
    IPtr<IPluginFactory> factory;
};

TEST_F(Factory, AnswersItsInterfaces)
{
    for (const TUID* iid : {&FUnknown::iid.toTUID(), &IPluginFactory::iid.toTUID(),
                            &IPluginFactory2::iid.toTUID(), &IPluginFactory3::iid.toTUID()})
    {
        void* obj = nullptr;
        ASSERT_EQ(factory->queryInterface(*iid, &obj), kResultOk);
        static_cast<FUnknown*>(obj)->release();
    }
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->queryInterface(IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

TEST_F(Factory, FactoryInformation)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Dravlin");
    EXPECT_EQ(std::string(info.url).find("://"), std::string::npos);  // a bare host name
    EXPECT_EQ(std::string(info.email).rfind("mailto:", 0), 0u);
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(Factory, ClassRecords)
{
    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory3);
    ASSERT_EQ(factory3->countClasses(), 2);

    struct Expected
    {
        FUID cid;
        const char* category;
        const char* name;
        uint32 flags;
        const char* sub;
    };
    const Expected expected[] = {
        {kWrenfoldProcessorUID, "Audio Module Class", "Tonquil", 1, "Instrument"},
        {kWrenfoldControllerUID, "Component Controller Class", "TonquilController", 0, ""},
    };
    for (int32 i = 0; i < 2; ++i)
    {
        const Expected& e = expected[i];
        PClassInfo info;
        ASSERT_EQ(factory3->getClassInfo(i, &info), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info.cid), e.cid);
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, e.category);
        EXPECT_STREQ(info.name, e.name);

        PClassInfo2 info2;
        ASSERT_EQ(factory3->getClassInfo2(i, &info2), kResultOk);
        EXPECT_EQ(FUID::fromTUID(info2.cid), e.cid);
        EXPECT_EQ(info2.classFlags, e.flags);
        EXPECT_STREQ(info2.subCategories, e.sub);
        EXPECT_STREQ(info2.vendor, "");
        EXPECT_STREQ(info2.version, kVersionText);
        EXPECT_STREQ(info2.sdkVersion, "VST 3.8.0");

        PClassInfoW infoW;
        ASSERT_EQ(factory3->getClassInfoUnicode(i, &infoW), kResultOk);
        EXPECT_EQ(FUID::fromTUID(infoW.cid), e.cid);
        EXPECT_EQ(wide(infoW.name), std::u16string(e.name, e.name + std::strlen(e.name)));
        EXPECT_EQ(wide(infoW.version),
                  std::u16string(kVersionText, kVersionText + std::strlen(kVersionText)));
        EXPECT_EQ(wide(infoW.sdkVersion), u"VST 3.8.0");
        EXPECT_STREQ(infoW.subCategories, e.sub);
    }

    PClassInfo2 info2;
    PClassInfoW infoW;
    PClassInfo info;
    for (int32 bad : {-1, 2, 1000})
    {
        EXPECT_NE(factory3->getClassInfo(bad, &info), kResultOk);
        EXPECT_NE(factory3->getClassInfo2(bad, &info2), kResultOk);
        EXPECT_NE(factory3->getClassInfoUnicode(bad, &infoW), kResultOk);
    }
    EXPECT_NE(factory3->getClassInfo2(0, nullptr), kResultOk);
}

TEST_F(Factory, CreatesEachClassWithItsInterfaces)
{
    struct Case
    {
        FUID cid;
        std::vector<FUID> answered;
        std::vector<FUID> refused;
    };
    const Case cases[] = {
        {kWrenfoldProcessorUID,
         {IAudioProcessor::iid, IComponent::iid, IConnectionPoint::iid},
         {IEditController::iid}},
        {kWrenfoldControllerUID,
         {IEditController::iid, IMidiMapping::iid, INoteExpressionController::iid},
         {IComponent::iid}},
    };
    for (const Case& c : cases)
    {
        for (const FUID& iid : c.answered)
        {
            FUnknown* obj = nullptr;
            ASSERT_EQ(factory->createInstance(c.cid, iid, reinterpret_cast<void**>(&obj)), kResultOk);
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(obj->release(), 0u);  // the caller holds the only reference
        }
        for (const FUID& iid : c.refused)
        {
            void* obj = reinterpret_cast<void*>(1);
            EXPECT_EQ(factory->createInstance(c.cid, iid, &obj), kNoInterface);
            EXPECT_EQ(obj, nullptr);
        }
    }
    void* obj = reinterpret_cast<void*>(1);
    const FUID unknown(1, 2, 3, 4);
    EXPECT_EQ(factory->createInstance(unknown, FUnknown::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(factory->createInstance(nullptr, FUnknown::iid, &obj), kInvalidArgument);
    EXPECT_EQ(factory->createInstance(kWrenfoldProcessorUID, FUnknown::iid, nullptr), kInvalidArgument);
}

TEST(ClassIds, LaidOutByTheSdkFromTheFourWords)
{
    EXPECT_EQ(kWrenfoldProcessorUID, FUID(0x8492895E, 0x741555CD, 0x93C7E4D5, 0xA5A119DF));
    EXPECT_EQ(kWrenfoldControllerUID, FUID(0x96977B4B, 0xA4985A9B, 0x86C0057B, 0x39A1BDF0));
    EXPECT_EQ(FUID::fromTUID(processorClassInfo().cid), kWrenfoldProcessorUID);
    EXPECT_EQ(FUID::fromTUID(controllerClassInfo().cid), kWrenfoldControllerUID);
}

// Hosts store these 16 bytes in their projects and plug-in caches.
TEST(ClassIds, BytesOfTheClassInfo)
{
#if defined(_WIN32)
    // COM order: word 1 little-endian, word 2 as two little-endian halves, words 3 and 4 big-endian.
    const uint8_t processor[16] = {0x5E, 0x89, 0x92, 0x84, 0x15, 0x74, 0xCD, 0x55,
                                   0x93, 0xC7, 0xE4, 0xD5, 0xA5, 0xA1, 0x19, 0xDF};
    const uint8_t controller[16] = {0x4B, 0x7B, 0x97, 0x96, 0x98, 0xA4, 0x9B, 0x5A,
                                    0x86, 0xC0, 0x05, 0x7B, 0x39, 0xA1, 0xBD, 0xF0};
#else
    const uint8_t processor[16] = {0x84, 0x92, 0x89, 0x5E, 0x74, 0x15, 0x55, 0xCD,
                                   0x93, 0xC7, 0xE4, 0xD5, 0xA5, 0xA1, 0x19, 0xDF};
    const uint8_t controller[16] = {0x96, 0x97, 0x7B, 0x4B, 0xA4, 0x98, 0x5A, 0x9B,
                                    0x86, 0xC0, 0x05, 0x7B, 0x39, 0xA1, 0xBD, 0xF0};
#endif
    EXPECT_EQ(std::memcmp(processorClassInfo().cid, processor, 16), 0);
    EXPECT_EQ(std::memcmp(controllerClassInfo().cid, controller, 16), 0);
}

}  // namespace
}  // namespace Dravlin
