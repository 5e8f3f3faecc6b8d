#pragma once

#include <cstddef>
#include <cstdint>

namespace Dravlin {

// The MIDI channel of each sounding note, keyed by the note id of its note on: what the
// note off and the note expressions of that note are recorded on.
//
// A fixed table, made once with the processor: a host whose note offs never come (a
// crashed controller, "all notes off" instead of note offs, ids never reused) cannot make
// it grow. It holds kCapacity notes, every pitch of every channel sounding at once. When a
// note on finds it full, the note that began longest ago gives way: a note off that still
// comes for it is recorded on channel 0, and its note expressions are no longer recorded,
// exactly as for a note the table never heard of.
//
// Audio thread only; nothing here allocates or frees after construction.
class NoteChannelTable
{
public:
    static constexpr size_t kCapacity = 128 * 16;

    NoteChannelTable() noexcept;
    NoteChannelTable(const NoteChannelTable&) = delete;
    NoteChannelTable& operator=(const NoteChannelTable&) = delete;

    // Remembers the note's channel. An id already there takes the new channel and counts
    // as the newest note, since its note on began a note again.
    void set(int32_t noteId, int16_t channel) noexcept;
    // The channel of the id, or null when it has none.
    const int16_t* find(int32_t noteId) const noexcept;
    void erase(int32_t noteId) noexcept;
    void clear() noexcept;
    size_t size() const noexcept { return count; }

private:
    using Index = uint16_t;
    static constexpr Index kNone = 0xFFFF;
    static constexpr unsigned kBucketBits = 12;  // twice as many buckets as entries
    static constexpr size_t kBuckets = size_t(1) << kBucketBits;
    static_assert(kCapacity < kNone, "entry indices fit in 16 bits");

    struct Entry
    {
        int32_t noteId;
        int16_t channel;
        Index nextInBucket;  // also links the free entries
        Index older;         // the note that began before this one
        Index newer;
    };

    static size_t bucketOf(int32_t noteId) noexcept;
    Index lookup(int32_t noteId) const noexcept;
    void unlinkFromAge(Index i) noexcept;
    void linkAsNewest(Index i) noexcept;
    void remove(Index* link, Index i) noexcept;

    Entry entries[kCapacity];
    Index buckets[kBuckets];
    Index freeList = kNone;
    Index oldest = kNone;
    Index newest = kNone;
    size_t count = 0;
};

}  // namespace Dravlin
