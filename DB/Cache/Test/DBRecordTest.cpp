// The record kinds' readers, writers, copies and releases, against answer bytes
// built field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "DBCacheTestWriter.h"
#include "DBGuildRecord.h"
#include "DBNameRecords.h"
#include "DBQuestRecord.h"
#include "DBServerRecords.h"

namespace {

// Records that own texts must start with null pointers, so that a release or a reread does not
// take garbage for a held text. The zero bytes behind short strings also make the memcmp checks
// below meaningful.
template <class T>
T Zero() {
  T record;
  std::memset(static_cast<void*>(&record), 0, sizeof(T));
  return record;
}

// The record read from bytes; overread tells whether the store ran past the end.
template <class T>
void ReadFrom(T* record, const std::vector<uint8_t>& bytes, bool* overread = nullptr) {
  TestMessage msg(bytes);
  T::Read(record, msg.Store());
  if (overread) *overread = msg.Store()->m_read > msg.Store()->m_size;
}

// Gives the record in its serialized form. Comparing two of these works where memcmp cannot,
// because owned text pointers differ between equal records.
template <class T>
std::vector<uint8_t> Written(const T& record) {
  CDataStore store;
  T::Write(&record, &store);
  return std::vector<uint8_t>(store.m_data, store.m_data + store.m_size);
}

// Each empty name takes the one before it, after that one has itself been filled. From "A", "B",
// "", "" the third becomes "B" and the fourth then takes "B" from the third.
TEST(DBRecordTest, CreatureNamesFillFromTheNameBefore) {
  struct {
    std::vector<std::string> names;
    std::vector<std::string> stored;
  } cases[] = {
      {{"A", "", "", ""}, {"A", "A", "A", "A"}},
      {{"A", "B", "", ""}, {"A", "B", "B", "B"}},
      {{"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
  };
  for (const auto& c : cases) {
    TestBytes bytes;
    for (const auto& name : c.names) bytes.Str(name);
    bytes.Str("Sub").U32(1).U32(2).U32(3).U32(4).U32(5).U32(6);
    CreatureStats_C record = Zero<CreatureStats_C>();
    // Starts as true so that the check below also proves the flag was written.
    bool overread = true;
    ReadFrom(&record, bytes.Bytes(), &overread);
    EXPECT_FALSE(overread);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(record.m_name[i], c.stored[i].c_str());
    EXPECT_STREQ(record.m_subname, "Sub");
    EXPECT_EQ(record.m_family, 3u);
    EXPECT_EQ(record.m_value, 6u);
    CreatureStats_C copy = Zero<CreatureStats_C>();
    CreatureStats_C::Copy(&copy, &record);
    // A copy has to own its texts: both records are released below, and a shared pointer would be
    // freed twice.
    EXPECT_NE(copy.m_name[0], record.m_name[0]);
    EXPECT_EQ(Written(copy), Written(record));
    CreatureStats_C::Release(&copy);
    CreatureStats_C::Release(&record);
  }
  CreatureStats_C empty = Zero<CreatureStats_C>();
  CreatureStats_C::Release(&empty);  // frees nothing
  // Null texts are written as empty strings, so even an untouched record has the full layout of
  // five texts and six numbers.
  EXPECT_EQ(Written(empty),
            TestBytes().Str("").Str("").Str("").Str("").Str("").U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).Bytes());
}

TEST(DBRecordTest, GameObjectRoundTrip) {
  TestBytes bytes;
  bytes.U32(3).U32(77).Str("Door").Str("").Str("Gate").Str("");
  for (uint32_t i = 0; i < 10; ++i) bytes.U32(100 + i);
  GameObjectStats_C record = Zero<GameObjectStats_C>();
  ReadFrom(&record, bytes.Bytes());
  EXPECT_EQ(record.m_displayId, 77u);
  EXPECT_STREQ(record.m_name[1], "Door");
  EXPECT_STREQ(record.m_name[3], "Gate");
  EXPECT_EQ(record.m_data[9], 109u);
  TestBytes expected;
  // Names are written as they were filled, so the output is not byte for byte the input: the empty
  // second name is now "Door" and the fourth "Gate".
  expected.U32(3).U32(77).Str("Door").Str("Door").Str("Gate").Str("Gate");
  for (uint32_t i = 0; i < 10; ++i) expected.U32(100 + i);
  EXPECT_EQ(Written(record), expected.Bytes());
  GameObjectStats_C::Release(&record);
}

TEST(DBRecordTest, ItemLayoutAndDescription) {
  // The description sits between the 91 numbers and the last nine. Running with and without one
  // shows that the numbers behind it are found at either length.
  for (const std::string description : {"", "Shiny"}) {
    TestBytes bytes;
    uint32_t n = 0;
    bytes.U32(2).U32(7).Str("Sword").Str("").Str("").Str("");
    // Each number is 1000 plus its position, so a wrong value tells which field was read instead.
    // The groups add up to 91.
    for (int i = 0; i < 15 + 20 + 15 + 7 + 3 + 30 + 1; ++i) bytes.U32(1000 + n++);
    bytes.Str(description);
    for (int i = 0; i < 9; ++i) bytes.U32(1000 + n++);
    ItemStats_C record = Zero<ItemStats_C>();
    bool overread = true;
    ReadFrom(&record, bytes.Bytes(), &overread);
    EXPECT_FALSE(overread);
    EXPECT_EQ(record.m_values[0], 1000u);     // display id
    // Position 17 is 15 single values plus one whole pair, so it is the first half of pair 1.
    EXPECT_EQ(record.m_pairFirst[1], 1017u);  // pairs follow the 15 values
    EXPECT_EQ(record.m_pairSecond[1], 1018u);
    // The triples start at position 35, and 37 is the third member of the first one. The first
    // index picks the member and the second the triple; the spells below use the same order.
    EXPECT_EQ(record.m_triple[2][0], 1037u);
    EXPECT_EQ(record.m_spell[0][0], 1060u);  // spell 0's id
    EXPECT_EQ(record.m_spell[1][0], 1061u);  // spell 0's trigger
    // Spells start at position 60 and take six numbers each, so spell 1 begins at 66. Five spells
    // end at 89, which puts the bonding at 90.
    EXPECT_EQ(record.m_spell[0][1], 1066u);  // spell 1's id
    EXPECT_EQ(record.m_bonding, 1090u);
    EXPECT_EQ(record.m_values4[0], 1091u);
    if (description.empty()) {
      // An empty description is held as null but still written as an empty string, which keeps the
      // output the same as the input.
      EXPECT_EQ(record.m_description, nullptr);
    } else {
      EXPECT_STREQ(record.m_description, "Shiny");
    }
    TestBytes expected;
    n = 0;
    expected.U32(2).U32(7).Str("Sword").Str("Sword").Str("Sword").Str("Sword");
    for (int i = 0; i < 91; ++i) expected.U32(1000 + n++);
    expected.Str(description);
    for (int i = 0; i < 9; ++i) expected.U32(1000 + n++);
    EXPECT_EQ(Written(record), expected.Bytes());
    ItemStats_C::Release(&record);
  }
}

TEST(DBRecordTest, NPCTextRereadReplacesTheTexts) {
  // Eight options, each with a number, two texts, another number and three pairs. Just the second
  // text of option 2 is filled, so a text stored in the wrong slot shows up.
  auto bytes = [](const std::string& option3Second) {
    TestBytes b;
    for (uint32_t i = 0; i < 8; ++i) {
      b.F32(float(i)).Str("").Str(i == 2 ? option3Second : "").U32(i);
      for (uint32_t j = 0; j < 3; ++j) b.U32(10 * i + j).U32(100 * i + j);
    }
    return b.Bytes();
  };
  NPCText record = Zero<NPCText>();
  ReadFrom(&record, bytes("Hello"));
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(record.m_text[i][0], nullptr);
    if (i != 2) {
      EXPECT_EQ(record.m_text[i][1], nullptr);
    }
  }
  EXPECT_STREQ(record.m_text[2][1], "Hello");
  // The second half of pair j in option i is 100 * i + j, which gives 702 for option 7, pair 2.
  EXPECT_EQ(record.m_emoteId[7][2], 702u);
  EXPECT_EQ(Written(record), bytes("Hello"));
  // Reads again without a release in between, the case of a new answer arriving for a held record.
  // The reader has to cope with a slot that already owns a text.
  ReadFrom(&record, bytes("Again"));
  EXPECT_STREQ(record.m_text[2][1], "Again");
  NPCText::Release(&record);
}

TEST(DBRecordTest, PageTextAndItemText) {
  PageTextCache_C page = Zero<PageTextCache_C>();
  ReadFrom(&page, TestBytes().Str("Page one").U32(12).Bytes());
  EXPECT_STREQ(page.m_text, "Page one");
  EXPECT_EQ(page.m_nextPage, 12u);
  EXPECT_EQ(Written(page), TestBytes().Str("Page one").U32(12).Bytes());

  // The limit is 2000 bytes with the terminator: 1999 characters fit. One more is not shortened to
  // fit but leaves the text empty and marks the store as over-read.
  struct {
    size_t chars;
    bool kept;
  } cases[] = {{0, true}, {1999, true}, {2000, false}};
  for (const auto& c : cases) {
    ItemTextCache_C text = Zero<ItemTextCache_C>();
    bool overread = false;
    ReadFrom(&text, TestBytes().Str(std::string(c.chars, 'x')).Bytes(), &overread);
    EXPECT_EQ(strlen(text.m_text), c.kept ? c.chars : 0u);
    EXPECT_EQ(overread, !c.kept);
  }
}

// The record holds ten names, but a message may list more. The surplus names still have to be read
// past, or the number after them would be taken from the middle of a name. With 12 names, the last
// one kept is "Name9".
TEST(DBRecordTest, PetitionNamesBeyondTenAreSkipped) {
  for (uint32_t count : {3u, 10u, 12u}) {
    SCOPED_TRACE(count);
    TestBytes bytes;
    bytes.I32(5).U64(0xABCDull).Str("Title").Str("Body");
    for (uint32_t i = 0; i < 8; ++i) bytes.U32(i);
    bytes.U16(0x1234).U32(8).U32(9).U32(count);
    for (uint32_t i = 0; i < count; ++i) bytes.Str("Name" + std::to_string(i));
    bytes.U32(0x55);
    CGPetition record;
    bool overread = true;
    ReadFrom(&record, bytes.Bytes(), &overread);
    EXPECT_FALSE(overread);
    EXPECT_EQ(record.m_nameCount, std::min(count, 10u));
    uint32_t last = std::min(count, 10u) - 1;
    EXPECT_STREQ(record.m_names[last], ("Name" + std::to_string(last)).c_str());
    EXPECT_EQ(record.m_valueLast, 0x55u);
    EXPECT_EQ(record.m_value16, 0x1234);
    // With 12 names the record writes back ten, so the bytes can match the input up to a count of
    // ten.
    if (count <= 10) {
      EXPECT_EQ(Written(record), bytes.Bytes());
    }
  }
  CGPetition source;
  source.m_nameCount = 3;
  // Fills all ten names although the count says three. The copy is expected to take the whole
  // record, including the names behind the count.
  for (uint32_t i = 0; i < 10; ++i) std::snprintf(source.m_names[i], 64, "N%u", i);
  std::snprintf(source.m_body, sizeof(source.m_body), "%s", std::string(4095, 'b').c_str());
  CGPetition copy;
  CGPetition::Copy(&copy, &source);
  EXPECT_STREQ(copy.m_names[9], "N9");
  EXPECT_EQ(std::memcmp(&copy, &source, sizeof(copy)), 0);
}

TEST(DBRecordTest, GuildRankNames) {
  // A rank name has 64 bytes with its terminator, so rank 3 is built with 63 characters to fit
  // exactly and with 64 to fail.
  auto bytes = [](size_t rank3Chars) {
    TestBytes b;
    b.U32(9).Str("Guild");
    for (int i = 0; i < 10; ++i) b.Str(i == 3 ? std::string(rank3Chars, 'r') : "Rank" + std::to_string(i));
    b.I32(0).I32(1).I32(2).I32(3).I32(4);
    return b.Bytes();
  };
  GuildStats_C record = Zero<GuildStats_C>();
  ReadFrom(&record, bytes(63));
  EXPECT_EQ(strlen(record.m_rankNames[3]), 63u);
  EXPECT_STREQ(record.m_rankNames[9], "Rank9");
  EXPECT_EQ(record.m_backgroundColor, 4);
  EXPECT_EQ(Written(record), bytes(63));
  GuildStats_C copy = Zero<GuildStats_C>();
  GuildStats_C::Copy(&copy, &record);
  // This record holds its texts in place and owns no pointers, so a bytewise comparison is valid.
  EXPECT_EQ(std::memcmp(&copy, &record, sizeof(copy)), 0);

  GuildStats_C longRank = Zero<GuildStats_C>();
  // A marker value. If it is still there after the read, the numbers behind the overlong name were
  // never stored.
  longRank.m_emblemStyle = -7;
  bool overread = false;
  ReadFrom(&longRank, bytes(64), &overread);
  EXPECT_TRUE(overread);
  // Ranks read before the failure stay, while the failing rank and those after it are empty. The
  // record is left half filled, so a caller has to check for the over-read before using it.
  EXPECT_STREQ(longRank.m_rankNames[2], "Rank2");
  EXPECT_STREQ(longRank.m_rankNames[3], "");
  EXPECT_STREQ(longRank.m_rankNames[4], "");
  EXPECT_EQ(longRank.m_emblemStyle, -7);
}

TEST(DBRecordTest, NameRecords) {
  NameCache name = Zero<NameCache>();
  name.m_guid = 0x0102030405060708ull;
  std::memcpy(name.m_name, "Bob", 4);
  name.m_race = 2;
  name.m_sex = 1;
  name.m_class = 4;
  name.m_extra = 7;
  std::vector<uint8_t> bytes = TestBytes().U64(name.m_guid).Str("Bob").U32(2).U32(1).U32(4).U8(7).Bytes();
  EXPECT_EQ(Written(name), bytes);
  NameCache back = Zero<NameCache>();
  ReadFrom(&back, bytes);
  NameCache copy = Zero<NameCache>();
  NameCache::Copy(&copy, &back);
  EXPECT_EQ(std::memcmp(&copy, &name, sizeof(copy)), 0);

  struct {
    size_t chars;
    bool kept;
  } cases[] = {{47, true}, {48, false}};
  for (const auto& c : cases) {
    NameCache record = Zero<NameCache>();
    // A marker again: with 48 characters the name does not fit and the race keeps 99, while 47
    // characters fit and the race reads 2.
    record.m_race = 99;
    ReadFrom(&record, TestBytes().U64(1).Str(std::string(c.chars, 'n')).U32(2).U32(1).U32(4).U8(7).Bytes());
    EXPECT_EQ(strlen(record.m_name), c.kept ? c.chars : 0u);
    EXPECT_EQ(record.m_race, c.kept ? 2u : 99u);
  }

  PetNameCache pet = Zero<PetNameCache>();
  pet.m_petNumber = 3;
  pet.m_timestamp = 4;
  // Four bytes of number, one for the empty name's terminator and four of timestamp. With 47
  // characters it is 4 + 48 + 4 = 56.
  EXPECT_EQ(Written(pet).size(), 9u);
  // Fills all but the last byte, which is still zero and ends the name.
  std::memset(pet.m_name, 'p', 47);
  EXPECT_EQ(Written(pet).size(), 56u);
  PetNameCache petBack = Zero<PetNameCache>();
  ReadFrom(&petBack, Written(pet));
  PetNameCache petCopy = Zero<PetNameCache>();
  PetNameCache::Copy(&petCopy, &petBack);
  EXPECT_EQ(std::memcmp(&petCopy, &pet, sizeof(pet)), 0);
}

// Pairs with id 0 are left out and the rest move up, so ids 0, 5, 0, 7 with counts 1, 2, 3, 4 go
// out as (5, 2), (7, 4) and two empty pairs. Counts 1 and 3 are lost, and after a round trip a
// pair may sit at another index.
TEST(DBRecordTest, QuestPairsAreCompacted) {
  QuestCache quest;
  const int32_t ids[4] = {0, 5, 0, 7}, counts[4] = {1, 2, 3, 4};
  std::memcpy(quest.m_rewardItem, ids, sizeof(ids));
  std::memcpy(quest.m_rewardCount, counts, sizeof(counts));
  std::vector<uint8_t> bytes = Written(quest);
  // The size stays fixed whatever is compacted: 54 numbers of four bytes make 216, and eight empty
  // texts add one byte each.
  EXPECT_EQ(bytes.size(), 224u);
  TestBytes expected;
  for (int i = 0; i < 14; ++i) expected.U32(0);
  expected.U32(5).U32(2).U32(7).U32(4).U32(0).U32(0).U32(0).U32(0);
  for (int i = 0; i < 6; ++i) expected.U32(0).U32(0);  // choice ids 0: counts dropped
  expected.U32(0).F32(0).F32(0).U32(0).Str("").Str("").Str("").Str("");
  for (int i = 0; i < 16; ++i) expected.U32(0);
  for (int i = 0; i < 4; ++i) expected.Str("");
  EXPECT_EQ(bytes, expected.Bytes());
  QuestCache back;
  ReadFrom(&back, bytes);
  EXPECT_EQ(back.m_rewardItem[0], 5);
  EXPECT_EQ(back.m_rewardItem[1], 7);
  EXPECT_EQ(back.m_rewardItem[2], 0);
  EXPECT_EQ(back.m_rewardCount[1], 4);
  EXPECT_EQ(back.m_rewardCount[2], 0);
  EXPECT_EQ(back.m_choiceCount[0], 0);
}

TEST(DBRecordTest, QuestTextsAndCopy) {
  QuestCache full;
  full.m_questId = 12;
  // The top bit is a flag on top of the id 5 and has to survive writing and reading. Code that
  // wants the plain id must mask it off, as the check below does.
  full.m_objectiveId[1] = int32_t(0x80000005u);
  // Each text is filled up to its last byte, which must still be zero from construction to end the
  // string.
  std::memset(full.m_title, 't', QUEST_TITLE_CHARS - 1);
  std::memset(full.m_text1, 'a', QUEST_LONG_TEXT_CHARS - 1);
  std::memset(full.m_text2, 'b', QUEST_LONG_TEXT_CHARS - 1);
  std::memset(full.m_eventText, 'e', QUEST_EVENT_TEXT_CHARS - 1);
  for (auto& text : full.m_objectiveText) std::memset(text, 'o', QUEST_OBJECTIVE_TEXT_CHARS - 1);
  std::vector<uint8_t> bytes = Written(full);
  // 216 bytes of numbers and 6144 of texts with their terminators, the largest record these field
  // sizes allow.
  EXPECT_EQ(bytes.size(), 6360u);
  QuestCache back;
  bool overread = true;
  ReadFrom(&back, bytes, &overread);
  EXPECT_FALSE(overread);
  EXPECT_EQ(back.m_objectiveId[1] & 0x7FFFFFFF, 5);
  EXPECT_EQ(Written(back), bytes);
  QuestCache copy;
  QuestCache::Copy(&copy, &back);
  EXPECT_EQ(std::memcmp(&copy, &back, sizeof(copy)), 0);

  // A title of 512 characters over-reads: the later texts are empty, later numbers kept.
  TestBytes longTitle;
  // The 38 numbers ahead of the title, with the quest id first. They are read before the failure,
  // so the id 12 is kept.
  for (int i = 0; i < 14 + 8 + 12 + 4; ++i) longTitle.U32(i == 0 ? 12 : 0);
  longTitle.Str(std::string(512, 't')).Str("a").Str("b").Str("e");
  for (int i = 0; i < 16; ++i) longTitle.U32(9);
  QuestCache cut;
  // The numbers behind the texts are all 9 in the message, so a 3 that is still here afterwards
  // shows that none of them was stored once the title had failed.
  cut.m_objectiveCount[0] = 3;
  ReadFrom(&cut, longTitle.Bytes(), &overread);
  EXPECT_TRUE(overread);
  EXPECT_EQ(cut.m_questId, 12);
  EXPECT_STREQ(cut.m_title, "");
  EXPECT_STREQ(cut.m_text1, "");
  EXPECT_EQ(cut.m_objectiveCount[0], 3);
}

}  // namespace
