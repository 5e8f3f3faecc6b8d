#pragma once

// Sends one message from a test as a component would: the host creates it, the test fills
// it, sendTo hands it to the receiver's notify and then releases it, so what the receiver
// keeps must be its own copy.
//
//     MessageBuilder(host, "rec-request").setInt("rec-start-time", t).sendTo(processor);

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Dravlin::Testing {

using Steinberg::int64;
using Steinberg::tresult;
using Steinberg::uint32;

class MessageBuilder
{
public:
    // Any host: TestHostApplication or the SDK's HostApplication.
    MessageBuilder(Steinberg::Vst::IHostApplication& host, const char* id);

    MessageBuilder& setInt(const char* key, int64 value);
    MessageBuilder& setFloat(const char* key, double value);
    MessageBuilder& setString(const char* key, const std::u16string& value);
    MessageBuilder& setBinary(const char* key, const void* data, uint32 size);
    MessageBuilder& setBinary(const char* key, const std::vector<uint8_t>& bytes);
    // Text as raw bytes without a terminating zero, as file paths travel.
    MessageBuilder& setBinaryText(const char* key, std::string_view text);

    // Null when the host made no message, and after sendTo.
    Steinberg::Vst::IMessage* message() const { return message_.get(); }

    // The receiver's answer; kInternalError when the host made no message or it was sent.
    tresult sendTo(Steinberg::Vst::IConnectionPoint& receiver);

private:
    Steinberg::Vst::IAttributeList* attributes() const;

    Steinberg::IPtr<Steinberg::Vst::IMessage> message_;
};

}  // namespace Dravlin::Testing
