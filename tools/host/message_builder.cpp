/*
 * Has the host create a message, fills it and delivers it once. The setters reach the attribute
 * list through attributes(), which gives null without a message, so a chain of calls then does
 * nothing and the failure shows only as kInternalError from sendTo.
 */
#include "tools/host/message_builder.h"

namespace Dravlin::Testing {

using namespace Steinberg;
using namespace Steinberg::Vst;

MessageBuilder::MessageBuilder(IHostApplication& host, const char* id)
{
    // createInstance takes non-const ids, so the constant is copied to a local; it serves as both
    // the class and the interface asked for.
    TUID iid;
    IMessage::iid.toTUID(iid);
    void* obj = nullptr;
    if (host.createInstance(iid, iid, &obj) == kResultOk && obj != nullptr)
    {
        // owned takes over the reference that came with the new object; adding another would leak
        // the message.
        message_ = owned(static_cast<IMessage*>(obj));
        message_->setMessageID(id);
    }
}

IAttributeList* MessageBuilder::attributes() const
{
    return message_ ? message_->getAttributes() : nullptr;
}

MessageBuilder& MessageBuilder::setInt(const char* key, int64 value)
{
    if (IAttributeList* a = attributes())
        a->setInt(key, value);
    return *this;
}

MessageBuilder& MessageBuilder::setFloat(const char* key, double value)
{
    if (IAttributeList* a = attributes())
        a->setFloat(key, value);
    return *this;
}

MessageBuilder& MessageBuilder::setString(const char* key, const std::u16string& value)
{
    // Unit for unit: the SDK's TChar is UTF-16 on every system, though wchar_t on Windows.
    const std::basic_string<TChar> text(value.begin(), value.end());
    // Only a pointer is passed, so a zero unit inside the value ends the text there.
    if (IAttributeList* a = attributes())
        a->setString(key, text.c_str());
    return *this;
}

MessageBuilder& MessageBuilder::setBinary(const char* key, const void* data, uint32 size)
{
    // The SDK's attribute list copies from the pointer even for no bytes.
    static const uint8_t kNoBytes = 0;
    if (IAttributeList* a = attributes())
        a->setBinary(key, data == nullptr && size == 0 ? &kNoBytes : data, size);
    return *this;
}

MessageBuilder& MessageBuilder::setBinary(const char* key, const std::vector<uint8_t>& bytes)
{
    // An empty vector may give a null pointer, which the overload above replaces.
    return setBinary(key, bytes.data(), static_cast<uint32>(bytes.size()));
}

MessageBuilder& MessageBuilder::setBinaryText(const char* key, std::string_view text)
{
    return setBinary(key, text.data(), static_cast<uint32>(text.size()));
}

tresult MessageBuilder::sendTo(IConnectionPoint& receiver)
{
    if (!message_)
        return kInternalError;
    const tresult result = receiver.notify(message_);
    // Dropped whatever the receiver answered, so a second sendTo returns kInternalError.
    message_ = nullptr;
    return result;
}

}  // namespace Dravlin::Testing
