#include "processor/note_channel_table.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <random>

namespace Dravlin {
namespace {

constexpr size_t kCapacity = NoteChannelTable::kCapacity;

int channelOf(const NoteChannelTable& table, int32_t id)
{
    const int16_t* channel = table.find(id);
    return channel ? *channel : -1;
}

TEST(NoteChannelTable, RemembersOverwritesAndForgets)
{
    NoteChannelTable table;
    EXPECT_EQ(table.find(7), nullptr);
    table.set(7, 3);
    table.set(-1, 9);
    EXPECT_EQ(channelOf(table, 7), 3);
    EXPECT_EQ(channelOf(table, -1), 9);
    table.set(7, 12);
    EXPECT_EQ(channelOf(table, 7), 12);
    EXPECT_EQ(table.size(), 2u);
    table.erase(7);
    table.erase(7);
    table.erase(12345);  // never there
    EXPECT_EQ(table.find(7), nullptr);
    EXPECT_EQ(table.size(), 1u);
    table.clear();
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_EQ(table.size(), 0u);
}

TEST(NoteChannelTable, WhenFullTheNoteThatBeganLongestAgoGivesWay)
{
    NoteChannelTable table;
    for (int32_t id = 0; id < static_cast<int32_t>(kCapacity); ++id)
        table.set(id, static_cast<int16_t>(id % 16));
    ASSERT_EQ(table.size(), kCapacity);

    // Note 0 begins again, so note 1 is now the oldest; note 2 ends and leaves room.
    table.set(0, 5);
    table.erase(2);
    table.set(100000, 1);  // fills the room: nothing gives way
    EXPECT_EQ(channelOf(table, 1), 1);
    table.set(100001, 2);  // full: note 1 gives way
    table.set(100002, 3);  // then note 3
    EXPECT_EQ(table.size(), kCapacity);
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_EQ(table.find(3), nullptr);
    EXPECT_EQ(channelOf(table, 0), 5);
    EXPECT_EQ(channelOf(table, 4), 4);
    EXPECT_EQ(channelOf(table, 100000), 1);
    EXPECT_EQ(channelOf(table, 100001), 2);
    EXPECT_EQ(channelOf(table, 100002), 3);

    // Note ons whose offs never come, far beyond the capacity: the newest stay.
    for (int32_t id = 200000; id < 200000 + 10 * static_cast<int32_t>(kCapacity); ++id)
        table.set(id, 7);
    EXPECT_EQ(table.size(), kCapacity);
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_EQ(table.find(200000 + 9 * static_cast<int32_t>(kCapacity) - 1), nullptr);
    EXPECT_EQ(channelOf(table, 200000 + 9 * static_cast<int32_t>(kCapacity)), 7);
}

// Any mix of note ons and offs, against a plain model of the rule: few ids that keep coming
// back, about as many as the table holds, and ids that hardly ever repeat.
TEST(NoteChannelTable, AgreesWithAModelOfTheRule)
{
    struct Model
    {
        std::list<int32_t> age;  // oldest first
        std::map<int32_t, std::pair<int16_t, std::list<int32_t>::iterator>> notes;

        void set(int32_t id, int16_t channel)
        {
            auto found = notes.find(id);
            if (found != notes.end())
            {
                age.erase(found->second.second);
                notes.erase(found);
            }
            else if (notes.size() == kCapacity)
            {
                notes.erase(age.front());
                age.pop_front();
            }
            notes[id] = {channel, age.insert(age.end(), id)};
        }
        void erase(int32_t id)
        {
            auto found = notes.find(id);
            if (found == notes.end())
                return;
            age.erase(found->second.second);
            notes.erase(found);
        }
    };

    for (const int32_t idRange : {64, 4096, 1 << 30})
    {
        SCOPED_TRACE(idRange);
        std::mt19937 random(static_cast<unsigned>(idRange));
        std::uniform_int_distribution<int32_t> anyId(-idRange, idRange);
        NoteChannelTable table;
        Model model;
        for (int step = 0; step < 200000; ++step)
        {
            const int32_t id = anyId(random);
            if (random() % 3 != 0)
            {
                const auto channel = static_cast<int16_t>(random() % 16);
                table.set(id, channel);
                model.set(id, channel);
            }
            else
            {
                table.erase(id);
                model.erase(id);
            }
            ASSERT_EQ(table.size(), model.notes.size()) << step;
            const auto known = model.notes.find(id);
            ASSERT_EQ(channelOf(table, id), known == model.notes.end() ? -1 : known->second.first) << step;
        }
        for (const auto& [id, note] : model.notes)
            ASSERT_EQ(channelOf(table, id), note.first) << id;
    }
}

}  // namespace
}  // namespace Dravlin
