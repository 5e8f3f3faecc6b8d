#pragma once

// IMessage and IAttributeList for tests, made by TestHostApplication. Unlike the SDK's
// HostAttributeList, each attribute keeps its type (a getter of another type fails, as a
// strict host does) and an empty binary attribute neither leaks nor needs a data pointer.

#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Dravlin::Testing {

using Steinberg::int64;
using Steinberg::tresult;
using Steinberg::uint32;
using Steinberg::Vst::TChar;

class TestAttributeList : public Steinberg::Vst::IAttributeList
{
public:
    TestAttributeList();
    TestAttributeList(const TestAttributeList&) = delete;
    TestAttributeList& operator=(const TestAttributeList&) = delete;
    virtual ~TestAttributeList();

    tresult PLUGIN_API setInt(AttrID id, int64 value) SMTG_OVERRIDE;
    tresult PLUGIN_API getInt(AttrID id, int64& value) SMTG_OVERRIDE;
    tresult PLUGIN_API setFloat(AttrID id, double value) SMTG_OVERRIDE;
    tresult PLUGIN_API getFloat(AttrID id, double& value) SMTG_OVERRIDE;
    tresult PLUGIN_API setString(AttrID id, const TChar* string) SMTG_OVERRIDE;
    // Copies at most sizeInBytes / 2 - 1 code units and always terminates.
    tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) SMTG_OVERRIDE;
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) SMTG_OVERRIDE;
    // An empty attribute still gives a non-null pointer, as the SDK's host does.
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) SMTG_OVERRIDE;

    DECLARE_FUNKNOWN_METHODS

private:
    using Value = std::variant<int64, double, std::u16string, std::vector<uint8_t>>;
    template <typename T>
    const T* find(AttrID id) const;

    std::map<std::string, Value> values_;
};

class TestMessage : public Steinberg::Vst::IMessage
{
public:
    // liveCount, when given, counts the messages alive; it is shared with their factory.
    explicit TestMessage(std::shared_ptr<std::atomic<int>> liveCount = {});
    TestMessage(const TestMessage&) = delete;
    TestMessage& operator=(const TestMessage&) = delete;
    virtual ~TestMessage();

    const char* PLUGIN_API getMessageID() SMTG_OVERRIDE;
    void PLUGIN_API setMessageID(const char* id) SMTG_OVERRIDE;
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() SMTG_OVERRIDE;

    DECLARE_FUNKNOWN_METHODS

private:
    std::shared_ptr<std::atomic<int>> liveCount_;
    std::string id_;
    bool hasId_ = false;
    TestAttributeList attributes_;
};

}  // namespace Dravlin::Testing
