#include "tests/support/recording_peer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::vector<AttributeKey> tonquilAttributeKeys()
{
    return {
        {"notes-info-string", AttributeKind::Binary}, {"rec-summary-data", AttributeKind::Binary},
        {"rec-start-time", AttributeKind::Int},       {"rec-response-data", AttributeKind::Binary},
        {"file-location", AttributeKind::Binary},
    };
}

bool RecordedMessage::has(const std::string& key) const
{
    return ints.count(key) != 0 || floats.count(key) != 0 || strings.count(key) != 0
           || binaries.count(key) != 0;
}

IMPLEMENT_FUNKNOWN_METHODS(RecordingPeer, IConnectionPoint, IConnectionPoint::iid)

RecordingPeer::RecordingPeer(std::vector<AttributeKey> keys)
: keys_(std::move(keys)){FUNKNOWN_CTOR}

RecordingPeer::~RecordingPeer(){FUNKNOWN_DTOR}

tresult PLUGIN_API RecordingPeer::connect(IConnectionPoint * other)
{
    if (other == nullptr)
        return kInvalidArgument;
    std::lock_guard<std::mutex> lock(mutex_);
    other_ = other;
    return kResultOk;
}

tresult PLUGIN_API RecordingPeer::disconnect(IConnectionPoint* other)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (other == nullptr || other != other_)
        return kResultFalse;
    other_ = nullptr;
    return kResultOk;
}

IConnectionPoint* RecordingPeer::connectedTo() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return other_;
}

RecordedMessage RecordingPeer::copyOf(IMessage& message) const
{
    RecordedMessage copy;
    if (const char* id = message.getMessageID())
        copy.id = id;
    IAttributeList* attributes = message.getAttributes();
    if (attributes == nullptr)
        return copy;

    for (const AttributeKey& k : keys_)
    {
        const char* key = k.key.c_str();
        switch (k.kind)
        {
            case AttributeKind::Int:
            {
                int64 value = 0;
                if (attributes->getInt(key, value) == kResultOk)
                    copy.ints[k.key] = value;
                break;
            }
            case AttributeKind::Float:
            {
                double value = 0.0;
                if (attributes->getFloat(key, value) == kResultOk)
                    copy.floats[k.key] = value;
                break;
            }
            case AttributeKind::String:
            {
                // A host may fill the whole buffer without a terminator: a long string is cut.
                std::array<TChar, 1024> text{};
                const auto size = static_cast<uint32>(text.size() * sizeof(TChar));
                if (attributes->getString(key, text.data(), size) == kResultOk)
                {
                    const auto end = std::find(text.begin(), text.end(), TChar(0));
                    copy.strings[k.key] = std::u16string(text.begin(), end);
                }
                break;
            }
            case AttributeKind::Binary:
            {
                const void* data = nullptr;
                uint32 size = 0;
                if (attributes->getBinary(key, data, size) == kResultOk)
                {
                    const auto* bytes = static_cast<const uint8_t*>(data);
                    copy.binaries[k.key] = bytes != nullptr && size > 0
                                               ? std::vector<uint8_t>(bytes, bytes + size)
                                               : std::vector<uint8_t>();
                }
                break;
            }
        }
    }
    return copy;
}

tresult PLUGIN_API RecordingPeer::notify(IMessage* message)
{
    if (message == nullptr)
        return kInvalidArgument;
    RecordedMessage copy = copyOf(*message);
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(std::move(copy));
    return kResultOk;
}

std::vector<RecordedMessage> RecordingPeer::messages() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

size_t RecordingPeer::count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}

size_t RecordingPeer::count(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>(std::count_if(messages_.begin(), messages_.end(),
                                             [&](const RecordedMessage& m) { return m.id == id; }));
}

std::optional<RecordedMessage> RecordingPeer::last(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    {
        if (it->id == id)
            return *it;
    }
    return std::nullopt;
}

void RecordingPeer::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

}  // namespace Dravlin::Testing
