#include "processor/note_channel_table.h"

namespace Dravlin {

NoteChannelTable::NoteChannelTable() noexcept
{
    clear();
}

void NoteChannelTable::clear() noexcept
{
    for (Index& head : buckets)
        head = kNone;
    for (size_t i = 0; i < kCapacity; ++i)
        entries[i].nextInBucket = i + 1 < kCapacity ? static_cast<Index>(i + 1) : kNone;
    freeList = 0;
    oldest = newest = kNone;
    count = 0;
}

size_t NoteChannelTable::bucketOf(int32_t noteId) noexcept
{
    // Fibonacci hashing: ids that count up, or repeat in their low bits, still spread.
    return (static_cast<uint32_t>(noteId) * 2654435769u) >> (32 - kBucketBits);
}

NoteChannelTable::Index NoteChannelTable::lookup(int32_t noteId) const noexcept
{
    Index i = buckets[bucketOf(noteId)];
    while (i != kNone && entries[i].noteId != noteId)
        i = entries[i].nextInBucket;
    return i;
}

const int16_t* NoteChannelTable::find(int32_t noteId) const noexcept
{
    const Index i = lookup(noteId);
    return i == kNone ? nullptr : &entries[i].channel;
}

void NoteChannelTable::unlinkFromAge(Index i) noexcept
{
    Entry& e = entries[i];
    if (e.older != kNone)
        entries[e.older].newer = e.newer;
    else
        oldest = e.newer;
    if (e.newer != kNone)
        entries[e.newer].older = e.older;
    else
        newest = e.older;
}

void NoteChannelTable::linkAsNewest(Index i) noexcept
{
    Entry& e = entries[i];
    e.older = newest;
    e.newer = kNone;
    if (newest != kNone)
        entries[newest].newer = i;
    else
        oldest = i;
    newest = i;
}

void NoteChannelTable::remove(Index* link, Index i) noexcept
{
    *link = entries[i].nextInBucket;
    unlinkFromAge(i);
    entries[i].nextInBucket = freeList;
    freeList = i;
    --count;
}

void NoteChannelTable::erase(int32_t noteId) noexcept
{
    Index* link = &buckets[bucketOf(noteId)];
    while (*link != kNone)
    {
        if (entries[*link].noteId == noteId)
        {
            remove(link, *link);
            return;
        }
        link = &entries[*link].nextInBucket;
    }
}

void NoteChannelTable::set(int32_t noteId, int16_t channel) noexcept
{
    Index i = lookup(noteId);
    if (i != kNone)
    {
        entries[i].channel = channel;
        unlinkFromAge(i);
        linkAsNewest(i);
        return;
    }
    if (freeList == kNone)
        erase(entries[oldest].noteId);  // the note that began longest ago gives way
    i = freeList;
    freeList = entries[i].nextInBucket;
    Index& head = buckets[bucketOf(noteId)];
    entries[i].noteId = noteId;
    entries[i].channel = channel;
    entries[i].nextInBucket = head;
    head = i;
    linkAsNewest(i);
    ++count;
}

}  // namespace Dravlin
