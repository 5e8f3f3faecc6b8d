#pragma once

// The far end of a component's connection in tests: records a deep copy of every message it
// is notified of, so the record outlives the sender's release of the message. notify may
// come from another thread (the audio thread in a processor test); the record is locked.
//
// IAttributeList cannot be enumerated, so the peer reads the keys it is given. Each key comes
// with its type because the SDK's attribute list does not check types: reading a binary
// attribute as a string there runs past its bytes.

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dravlin::Testing {

using Steinberg::int64;
using Steinberg::tresult;

enum class AttributeKind
{
    Int,
    Float,
    String,
    Binary
};

struct AttributeKey
{
    std::string key;
    AttributeKind kind;
};

// The keys of the plug-in's messages: "notes-info-string", "rec-summary-data",
// "rec-response-data" and "file-location" as binary, "rec-start-time" as integer.
std::vector<AttributeKey> tonquilAttributeKeys();

struct RecordedMessage
{
    std::string id;  // empty when the message had none
    // Only the attributes that were present, each under its key.
    std::map<std::string, int64> ints;
    std::map<std::string, double> floats;
    std::map<std::string, std::u16string> strings;  // a long one is cut near 1024 code units
    std::map<std::string, std::vector<uint8_t>> binaries;

    bool has(const std::string& key) const;
};

class RecordingPeer : public Steinberg::Vst::IConnectionPoint
{
public:
    explicit RecordingPeer(std::vector<AttributeKey> keys = tonquilAttributeKeys());
    RecordingPeer(const RecordingPeer&) = delete;
    RecordingPeer& operator=(const RecordingPeer&) = delete;
    virtual ~RecordingPeer();

    // The other side is remembered, not owned, so that no reference cycle forms in a test.
    tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    // kInvalidArgument for no message (nothing recorded), otherwise kResultOk.
    tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

    Steinberg::Vst::IConnectionPoint* connectedTo() const;

    // Copies of the record, in arrival order.
    std::vector<RecordedMessage> messages() const;
    size_t count() const;
    size_t count(const std::string& id) const;
    std::optional<RecordedMessage> last(const std::string& id) const;
    void clear();

    DECLARE_FUNKNOWN_METHODS

private:
    RecordedMessage copyOf(Steinberg::Vst::IMessage& message) const;

    const std::vector<AttributeKey> keys_;
    mutable std::mutex mutex_;
    std::vector<RecordedMessage> messages_;
    Steinberg::Vst::IConnectionPoint* other_ = nullptr;
};

}  // namespace Dravlin::Testing
