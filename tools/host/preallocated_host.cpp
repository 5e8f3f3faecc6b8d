/*
 * Hands out plug-in messages from a fixed array, so that sending one needs no allocation while its
 * payload fits the reserved room. createInstance claims the first free message with an atomic
 * flag, the plug-in fills its attributes, and the release that drops the last reference wipes it
 * and clears the flag. The counters are atomic as well, since messages may be claimed and released
 * on different threads. The attributes themselves have no lock, so one message is for one thread
 * at a time.
 */
#include "tools/host/preallocated_host.h"

#include "tools/host/uncounted_interface.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Dravlin::Testing {

namespace {

// The attributes of one pooled message: a fixed number of slots, each keeping its type.
class PooledAttributes : public IAttributeList
{
public:
    PooledAttributes()
    {
        for (Slot& slot : slots)
            slot.binary.reserve(PreallocatedHostApplication::kBinaryCapacity);
    }

    void reset()
    {
        for (Slot& slot : slots)
        {
            // The type alone marks a slot as free. The old key and values stay behind, but no
            // getter looks for None, so they can't be read.
            slot.type = Type::None;
            // Clearing keeps the vector's capacity, so the room reserved at construction serves
            // the next use too.
            slot.binary.clear();
        }
    }

    tresult PLUGIN_API setInt(AttrID id, int64 value) override
    {
        // Setting an existing key under another type replaces the entry: after setInt and then
        // setFloat on one key, getInt answers kResultFalse.
        Slot* slot = slotFor(id);
        if (!slot)
            return kInvalidArgument;
        slot->type = Type::Int;
        slot->integer = value;
        return kResultOk;
    }
    tresult PLUGIN_API getInt(AttrID id, int64& value) override
    {
        const Slot* slot = find(id, Type::Int);
        if (!slot)
            return kResultFalse;
        value = slot->integer;
        return kResultOk;
    }
    tresult PLUGIN_API setFloat(AttrID id, double value) override
    {
        Slot* slot = slotFor(id);
        if (!slot)
            return kInvalidArgument;
        slot->type = Type::Float;
        slot->real = value;
        return kResultOk;
    }
    tresult PLUGIN_API getFloat(AttrID id, double& value) override
    {
        const Slot* slot = find(id, Type::Float);
        if (!slot)
            return kResultFalse;
        value = slot->real;
        return kResultOk;
    }
    tresult PLUGIN_API setString(AttrID id, const TChar* string) override
    {
        Slot* slot = string ? slotFor(id) : nullptr;
        if (!slot)
            return kInvalidArgument;
        size_t n = 0;
        // Stops one short of the array to leave room for the zero, so a longer string is cut to
        // 255 characters and still reported as stored.
        while (n + 1 < kStringLength && string[n] != 0)
        {
            slot->text[n] = string[n];
            ++n;
        }
        slot->text[n] = 0;
        slot->type = Type::String;
        return kResultOk;
    }
    tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) override
    {
        const Slot* slot = find(id, Type::String);
        if (!slot || !string || sizeInBytes < sizeof(TChar))
            return kResultFalse;
        // The size is in bytes and one character is kept for the zero: 8 bytes hold 4 two-byte
        // characters, so at most 3 are copied. A longer text is cut without an error.
        const size_t room = sizeInBytes / sizeof(TChar) - 1;
        size_t n = 0;
        for (; n < room && slot->text[n] != 0; ++n)
            string[n] = slot->text[n];
        string[n] = 0;
        return kResultOk;
    }
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) override
    {
        Slot* slot = slotFor(id);
        if (!slot || (!data && sizeInBytes > 0))
            return kInvalidArgument;
        const auto* bytes = static_cast<const uint8_t*>(data);
        slot->binary.assign(bytes, bytes + sizeInBytes);  // within the reserved room: no allocation
        slot->type = Type::Binary;
        return kResultOk;
    }
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override
    {
        const Slot* slot = find(id, Type::Binary);
        if (!slot)
            return kResultFalse;
        // The caller gets a pointer into the slot, not a copy. It holds until this key is set
        // again or the message goes back to the pool.
        data = slot->binary.data();
        sizeInBytes = static_cast<uint32>(slot->binary.size());
        return kResultOk;
    }

    // Lives and dies with its message.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        return queryUncounted<IAttributeList>(this, iid, obj);
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    enum class Type
    {
        None,
        Int,
        Float,
        String,
        Binary
    };
    // Each with its terminating zero.
    static constexpr size_t kKeyLength = 32;
    static constexpr size_t kStringLength = 256;
    struct Slot
    {
        Type type = Type::None;
        char key[kKeyLength] = {};
        int64 integer = 0;
        double real = 0.0;
        TChar text[kStringLength] = {};
        std::vector<uint8_t> binary;
    };

    // Up to 31 characters fit; this check is what keeps the strcpy in slotFor() within the key
    // array.
    static bool fits(AttrID id) { return id && std::strlen(id) < kKeyLength; }

    const Slot* find(AttrID id, Type type) const
    {
        if (!fits(id))
            return nullptr;
        for (const Slot& slot : slots)
            if (slot.type == type && std::strcmp(slot.key, id) == 0)
                return &slot;
        return nullptr;
    }

    // The slot of this key, or a free one; null when the key is too long or all are taken.
    Slot* slotFor(AttrID id)
    {
        if (!fits(id))
            return nullptr;
        Slot* free = nullptr;
        for (Slot& slot : slots)
        {
            // A taken slot with this key wins over a free one, so a key never occupies two slots.
            // With four other keys stored, a fifth finds nothing and its setter answers
            // kInvalidArgument.
            if (slot.type != Type::None && std::strcmp(slot.key, id) == 0)
                return &slot;
            if (slot.type == Type::None && !free)
                free = &slot;
        }
        // The slot still counts as free until the setter stores a type, so a setter that gives up
        // after this leaves nothing visible.
        if (free)
            std::strcpy(free->key, id);
        return free;
    }

    Slot slots[PreallocatedHostApplication::kAttributes];
};

}  // namespace

// A message that is reused rather than deleted: its reference count decides when it returns to the
// pool, not when its memory is freed.
class PreallocatedHostApplication::PooledMessage : public IMessage
{
public:
    // Any thread: takes this message out of the pool, or false when it is out already.
    bool claim()
    {
        bool expected = false;
        // Of several threads trying the same message just one succeeds. The acquire pairs with the
        // release store in release(), so the winner sees the wiped contents.
        if (!inUse.compare_exchange_strong(expected, true, std::memory_order_acquire))
            return false;
        // This first reference belongs to the caller of createInstance, which therefore adds none.
        references.store(1, std::memory_order_relaxed);
        return true;
    }

    void setOwner(std::atomic<int>* liveCount) { live = liveCount; }

    const char* PLUGIN_API getMessageID() override { return hasId ? id : nullptr; }
    void PLUGIN_API setMessageID(const char* messageId) override
    {
        hasId = messageId != nullptr;
        if (!hasId)
            return;
        // Ids longer than 63 characters are cut to leave room for the zero.
        const size_t n = std::min(std::strlen(messageId), sizeof id - 1);
        std::memcpy(id, messageId, n);
        id[n] = 0;
    }
    IAttributeList* PLUGIN_API getAttributes() override { return &attributes; }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, IMessage::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            addRef();
            *obj = static_cast<IMessage*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(references.fetch_add(1) + 1); }
    uint32 PLUGIN_API release() override
    {
        const int left = references.fetch_sub(1) - 1;
        if (left == 0)
        {
            // Wiping comes before the flag is cleared, because another thread may claim the
            // message right after that. Lowering the live count first also keeps it from ever
            // passing the pool size.
            hasId = false;
            attributes.reset();
            live->fetch_sub(1);
            inUse.store(false, std::memory_order_release);  // back in the pool
        }
        return static_cast<uint32>(left);
    }

private:
    std::atomic<bool> inUse{false};
    std::atomic<int> references{0};
    std::atomic<int>* live = nullptr;
    char id[64] = {};
    bool hasId = false;
    PooledAttributes attributes;
};

PreallocatedHostApplication::PreallocatedHostApplication()
: pool(new PooledMessage[kMessages])
{
    for (size_t i = 0; i < kMessages; ++i)
        pool[i].setOwner(&live);
}

// Defined here because the unique_ptr can delete the array only where PooledMessage is a complete
// type.
PreallocatedHostApplication::~PreallocatedHostApplication() = default;

tresult PLUGIN_API PreallocatedHostApplication::getName(String128 name)
{
    static const char16_t kName[] = u"Preallocated host";
    // The end of the array lies past its terminating zero, so the zero is copied too.
    std::copy(std::begin(kName), std::end(kName), name);
    return kResultOk;
}

tresult PLUGIN_API PreallocatedHostApplication::createInstance(TUID cid, TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!FUnknownPrivate::iidEqual(cid, IMessage::iid) || !FUnknownPrivate::iidEqual(iid, IMessage::iid))
        return kResultFalse;
    for (size_t i = 0; i < kMessages; ++i)
    {
        if (pool[i].claim())
        {
            live.fetch_add(1);
            handedOut.fetch_add(1);
            *obj = static_cast<IMessage*>(&pool[i]);
            return kResultOk;
        }
    }
    // Counts only an exhausted pool, such as a 65th message while 64 are out; a request for
    // another class returned earlier.
    refused.fetch_add(1);
    return kOutOfMemory;
}

tresult PLUGIN_API PreallocatedHostApplication::queryInterface(const TUID iid, void** obj)
{
    return queryUncounted<IHostApplication>(this, iid, obj);
}

}  // namespace Dravlin::Testing
