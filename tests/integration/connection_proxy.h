#pragma once

// Stands between the processor and the controller the way a host's connection proxy does:
// forwards every message to the far side and keeps a note of which ids passed, with the
// bytes of the last binary attribute seen under each of the keys it is told to watch.

#include "pluginterfaces/vst/ivstmessage.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Dravlin::Testing {

class ConnectionProxy : public Steinberg::Vst::IConnectionPoint
{
public:
    ConnectionProxy(Steinberg::Vst::IConnectionPoint* farSide, std::vector<std::string> binaryKeys)
    : target(farSide)
    , keys(std::move(binaryKeys))
    {
    }

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint*) override
    {
        target = nullptr;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ids.push_back(message && message->getMessageID() ? message->getMessageID() : "");
            Steinberg::Vst::IAttributeList* attributes = message ? message->getAttributes() : nullptr;
            for (const auto& key : keys)
            {
                const void* data = nullptr;
                Steinberg::uint32 size = 0;
                if (attributes && attributes->getBinary(key.c_str(), data, size) == Steinberg::kResultOk)
                {
                    const auto* bytes = static_cast<const uint8_t*>(data);
                    lastBinary[key].assign(bytes, bytes + (bytes ? size : 0));
                }
            }
        }
        return target ? target->notify(message) : Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    size_t count(const std::string& id) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& seen : ids)
            n += seen == id;
        return n;
    }

    std::vector<uint8_t> last(const std::string& key) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = lastBinary.find(key);
        return found == lastBinary.end() ? std::vector<uint8_t>{} : found->second;
    }

private:
    Steinberg::Vst::IConnectionPoint* target;
    const std::vector<std::string> keys;
    std::map<std::string, std::vector<uint8_t>> lastBinary;
    mutable std::mutex mutex;
    std::vector<std::string> ids;
};

}  // namespace Dravlin::Testing
