/*
 * Keeps typed attributes in a map of variants and pairs one such list with a message id. A setter
 * replaces whatever its key held, type included. The getters go through find, and a missing key
 * and a value of another type both end in kResultFalse. Messages given a counter raise it on
 * construction and lower it on destruction.
 */
#include "tools/host/test_message.h"

#include <algorithm>
#include <utility>

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

IMPLEMENT_FUNKNOWN_METHODS(TestAttributeList, IAttributeList, IAttributeList::iid)

TestAttributeList::TestAttributeList(){FUNKNOWN_CTOR}

TestAttributeList::~TestAttributeList()
{
    FUNKNOWN_DTOR
}

template <typename T>
const T* TestAttributeList::find(AttrID id) const
{
    if (id == nullptr)
        return nullptr;
    // The result points into the map, so it is good only until that attribute is set again or the
    // list is destroyed.
    auto it = values_.find(id);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

tresult PLUGIN_API TestAttributeList::setInt(AttrID id, int64 value)
{
    if (id == nullptr)
        return kInvalidArgument;
    values_[id] = value;
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::getInt(AttrID id, int64& value)
{
    const int64* v = find<int64>(id);
    if (v == nullptr)
        return kResultFalse;
    value = *v;
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::setFloat(AttrID id, double value)
{
    if (id == nullptr)
        return kInvalidArgument;
    values_[id] = value;
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::getFloat(AttrID id, double& value)
{
    const double* v = find<double>(id);
    if (v == nullptr)
        return kResultFalse;
    value = *v;
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::setString(AttrID id, const TChar* string)
{
    if (id == nullptr || string == nullptr)
        return kInvalidArgument;
    const size_t length = std::char_traits<TChar>::length(string);
    // The stored copy leaves out the terminator; getString writes its own.
    values_[id] = std::u16string(string, string + length);
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    if (string == nullptr || sizeInBytes < sizeof(TChar))
        return kInvalidArgument;
    const std::u16string* v = find<std::u16string>(id);
    if (v == nullptr)
        return kResultFalse;
    // The size is in bytes: 7 bytes hold 3 whole units, so at most 2 are copied and the zero
    // follows them. The check above keeps the subtraction from wrapping below zero.
    const size_t n = std::min<size_t>(v->size(), sizeInBytes / sizeof(TChar) - 1);
    std::copy_n(v->begin(), n, string);
    string[n] = 0;
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    if (id == nullptr || (data == nullptr && sizeInBytes > 0))
        return kInvalidArgument;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Size 0 is stored as an empty vector, which getBinary can tell from a key that was never set.
    values_[id] = sizeInBytes > 0 ? std::vector<uint8_t>(bytes, bytes + sizeInBytes) : std::vector<uint8_t>();
    return kResultOk;
}

tresult PLUGIN_API TestAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    static const uint8_t kNoBytes = 0;
    const std::vector<uint8_t>* v = find<std::vector<uint8_t>>(id);
    if (v == nullptr)
    {
        // Only the size is reset on failure; data keeps what the caller had in it.
        sizeInBytes = 0;
        return kResultFalse;
    }
    // data() of an empty vector may be null, hence the static byte. Otherwise the caller gets the
    // stored bytes themselves, not a copy.
    data = v->empty() ? &kNoBytes : v->data();
    sizeInBytes = static_cast<uint32>(v->size());
    return kResultOk;
}

IMPLEMENT_FUNKNOWN_METHODS(TestMessage, IMessage, IMessage::iid)

TestMessage::TestMessage(std::shared_ptr<std::atomic<int>> liveCount)
: liveCount_(std::move(liveCount))
{
    FUNKNOWN_CTOR
    if (liveCount_)
        ++*liveCount_;
}

TestMessage::~TestMessage()
{
    if (liveCount_)
        --*liveCount_;
    FUNKNOWN_DTOR
}

const char* PLUGIN_API TestMessage::getMessageID()
{
    // Null means no id was set, which differs from an empty one. The pointer belongs to id_ and
    // may dangle after the next setMessageID.
    return hasId_ ? id_.c_str() : nullptr;
}

void PLUGIN_API TestMessage::setMessageID(const char* id)
{
    hasId_ = id != nullptr;
    // A std::string must not be assigned a null pointer.
    id_ = hasId_ ? id : "";
}

IAttributeList* PLUGIN_API TestMessage::getAttributes()
{
    // The list is a member and no reference is added, so the caller must not release it and must
    // not use it after the message is gone.
    return &attributes_;
}

}  // namespace Dravlin::Testing
