#include "ObjectFields.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ObjectFields, ClassSizesFollowTheLevelChains) {
  struct Case {
    uint32_t typeId;
    bool activePlayer;
    uint32_t words;
    uint32_t mirrorWords;
  } cases[] = {
      {0, false, 6, 3},         {1, false, 46, 3 + 28},        {2, false, 88, 3 + 28 + 40},
      {3, false, 164, 3 + 123}, {4, false, 222, 3 + 123 + 52}, {5, false, 22, 3 + 1},
      {6, false, 16, 3},        {7, false, 36, 3 + 1},         {4, true, 856, 3 + 123 + 52 + 98 + 256 + 62 + 34 + 39},
  };
  MirrorInitialize();
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectTotalFields(c.typeId, c.activePlayer), c.words) << c.typeId;
    EXPECT_EQ(MirrorWords(c.typeId, c.activePlayer), c.mirrorWords) << c.typeId << " " << c.activePlayer;
  }
}

TEST(ObjectFields, MirrorSlotsRunInLevelOrder) {
  // OBJECT words 3-5 take slots 0-2; a unit's first watched word follows them.
  EXPECT_EQ(MirrorSlot(3, false, OBJECT_FIELD_SCALE_X), 1);
  EXPECT_EQ(MirrorSlot(3, false, 6), 3);
  EXPECT_EQ(MirrorSlot(3, false, 6 + 8), -1);  // UNIT_FIELD_CREATEDBY is not watched
  EXPECT_EQ(MirrorSlot(3, false, 6 + 10), 3 + 8);
  // A skill entry's first word is not watched, its other two are.
  uint32_t skill0 = 6 + 158 + 156;
  EXPECT_EQ(MirrorSlot(4, true, skill0), -1);
  EXPECT_GE(MirrorSlot(4, true, skill0 + 1), 0);
  EXPECT_EQ(MirrorSlot(4, true, skill0 + 2), MirrorSlot(4, true, skill0 + 1) + 1);
  // Other players hold no private words.
  EXPECT_EQ(MirrorSlot(4, false, 6 + 158 + 58), -1);
}

TEST(ObjectFields, DescriptorsNameTheirRows) {
  struct Case {
    uint32_t mask, word;
    const char* name;
    uint32_t count;
  } cases[] = {
      {0x09, UNIT_FIELD_HEALTH, "UNIT_FIELD_HEALTH", 1},
      {0x19, 6 + 158 + 12 + 5, "PLAYER_FIELD_INV_SLOT_HEAD", 46},
      {0x19, 855, "PLAYER_AMMO_ID", 1},
      {0x07, 46 + 41, "CONTAINER_FIELD_SLOT_1", 40},
      {0x81, 35, "CORPSE_FIELD_FLAGS", 1},
      {0x01, 1, "OBJECT_FIELD_GUID", 2},
  };
  for (const Case& c : cases) {
    const FIELD_DESCRIPTOR* d = MirrorGetDescriptor(c.mask, c.word);
    EXPECT_STREQ(d->name, c.name);
    EXPECT_EQ(d->count, c.count);
  }
}

TEST(QuestLog, EntriesPackFourCountsAndTheFlags) {
  const uint32_t counts[4] = {1, 63, 0, 42};
  QUESTLOGENTRY e = QuestLogBuildEntry(1234, counts, 0xA5, 77);
  EXPECT_EQ(e.questId, 1234u);
  EXPECT_EQ(e.countsAndFlags, 1u | 63u << 6 | 42u << 18 | 0xA5u << 24);
  EXPECT_EQ(e.value, 77u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(QuestLogEntryCount(e, i), counts[i]);
  EXPECT_EQ(QuestLogEntryFlags(e), 0xA5u);
  const uint32_t full[4] = {63, 63, 63, 63};
  EXPECT_EQ(QuestLogBuildEntry(1, full, 255, 0).countsAndFlags, 0xFFFFFFFFu);
  // The log's 20 entries fill the 60 words of its field (the PLAYER level starts at word 164).
  EXPECT_EQ(MirrorGetDescriptor(ObjectTypeMaskOf(4), 164 + PLAYER_QUEST_LOG_1_1)->count, QUESTLOG_ENTRIES * 3);
}

TEST(QuestLogDeathTest, CountsOrFlagsThatDoNotFitAreTheCallersFault) {
  const uint32_t counts[4] = {0, 64, 0, 0};
  const uint32_t fine[4] = {0, 0, 0, 0};
  EXPECT_DEATH(QuestLogBuildEntry(1, counts, 0, 0), "count\\[i\\] <= QUESTLOG_FLAGS_COUNT_MASK");
  EXPECT_DEATH(QuestLogBuildEntry(1, fine, 256, 0), "flags <= QUESTLOG_FLAGS_FLAG_MASK");
}
