// The messages between the processor and the controller: those the processor sends, and
// the requests it answers on the thread that delivers them.

#include "processor/wrenfold_processor.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "platform/file_write.h"
#include "processor/plugin_ids.h"
#include "recording/take_serialization.h"

#include <cstring>
#include <string>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin {

namespace {

bool sameId(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

void WrenfoldProcessor::sendBinary(const char* messageId, const char* key, const void* data, size_t size)
{
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return;
    message->setMessageID(messageId);
    // Some hosts copy from the pointer even for an empty attribute: never hand them null.
    static const uint8_t kNoBytes = 0;
    if (IAttributeList* attributes = message->getAttributes())
        attributes->setBinary(key, size ? data : &kNoBytes, static_cast<uint32>(size));
    sendMessage(message);
}

void WrenfoldProcessor::sendNotesInfo(const uint8_t* flags)
{
    sendBinary(kMsgNotesInfo, kAttrNotesInfo, flags, kNoteCount);
}

void WrenfoldProcessor::sendSummaryUpdate(const std::vector<TakeSummary>& rows)
{
    serializeSummaries(rows, summaryPayload);
    sendBinary(kMsgSummaryUpdate, kAttrSummaryData, summaryPayload.data(), summaryPayload.size());
}

void WrenfoldProcessor::sendTakeData(const std::vector<uint8_t>& serializedTake)
{
    sendBinary(kMsgRecResponse, kAttrResponseData, serializedTake.data(), serializedTake.size());
}

void WrenfoldProcessor::saveTakeAsMidiFile(Take take, const std::string& path)
{
    Platform::writeFileBytes(path, TakeStore::writeMidiFile(take.events));
}

tresult PLUGIN_API WrenfoldProcessor::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;

    const char* id = message->getMessageID();
    IAttributeList* attributes = message->getAttributes();
    if (sameId(id, kMsgSummarySave) && attributes)
    {
        int64 startTime = 0;
        const void* pathData = nullptr;
        uint32 pathSize = 0;
        if (attributes->getInt(kAttrStartTime, startTime) == kResultOk
            && attributes->getBinary(kAttrFileLocation, pathData, pathSize) == kResultOk
            && (pathData || pathSize == 0))
        {
            const std::string path(static_cast<const char*>(pathData), pathSize);
            // The file is written from a copy, with the store free for the audio thread.
            Take copy;
            if (copyStoredTake(startTime, copy))
                saveTakeAsMidiFile(std::move(copy), path);
        }
    }
    else if (sameId(id, kMsgRecRequest) && attributes)
    {
        int64 startTime = 0;
        if (attributes->getInt(kAttrStartTime, startTime) == kResultOk)
        {
            // Serialised straight from the store, sent without holding it.
            std::vector<uint8_t> payload;
            if (serializeStoredTake(startTime, payload))
                sendTakeData(payload);
        }
    }

    // The base reads the "Text" attribute of a text message without checking that the
    // message has attributes at all.
    if (sameId(id, "TextMessage") && !attributes)
        return kResultFalse;
    return Component::notify(message);
}

}  // namespace Dravlin
