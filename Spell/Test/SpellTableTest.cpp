#include <gtest/gtest.h>

#include "DBClient.h"
#include "SpellTable.h"
#include "SpellTestTables.h"
#include "TestClientDB.h"

namespace {

class SpellTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    SpellTestLoadTables();
    SpellTableInitialize();
  }
  void TearDown() override { SpellTableShutdown(); }

  static int32_t AbilityId(uint32_t race, uint32_t classId, uint32_t spell) {
    const SkillLineAbilityRec* ability = SpellTableGetSkillLineAbility(race, classId, spell);
    return ability ? ability->m_ID : 0;
  }
};

TEST_F(SpellTableTest, AbilitiesByRaceAndClass) {
  struct CASE {
    uint32_t race, classId, spell;
    int32_t ability;
  } cases[] = {
      // A later record of the same spell replaces the earlier one for race 1 only.
      {1, 1, 1, 5},
      {2, 1, 1, 1},
      // Line 100 has no race/class row for race 1, class 2.
      {1, 2, 1, 0},
      // Line 300 has no race/class row at all, although the ability's masks match.
      {1, 1, 2, 0},
      {2, 1, 2, 0},
      // Race mask 0 inverted: every bit set, every race.
      {1, 1, 3, 3},
      {2, 1, 3, 3},
      {1, 2, 3, 3},
      {2, 1, 4, 4},
      {1, 1, 4, 0},
      // (2, 2) is not a playable pair; race 5 has no race row; beyond the table.
      {2, 2, 3, 0},
      {5, 1, 3, 0},
      {1, 1, 100000, 0},
      {1, 1, TEST_HIGH_ID, 6},
      {1, 2, TEST_HIGH_ID, 6},
      {2, 1, TEST_HIGH_ID, 6},
      {2, 2, TEST_HIGH_ID, 0},
      {200, 1, 3, 0},
      {1, 200, 3, 0},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(AbilityId(c.race, c.classId, c.spell), c.ability) << c.race << "/" << c.classId << " spell " << c.spell;
}

TEST_F(SpellTableTest, LookupsAnswerNothingOutsideTheTable) {
  SpellTableShutdown();
  EXPECT_EQ(SpellTableGetSkillLineAbility(1, 1, 1), nullptr);
  EXPECT_EQ(SpellTableFindSkillLineAbility(100, 1), nullptr);
  EXPECT_EQ(SpellTableGetSkillRaceClassInfo(1, 1, 100), nullptr);
  SpellTableInitialize();
  EXPECT_NE(SpellTableGetSkillLineAbility(1, 1, 1), nullptr);
}

// A spell at the largest id costs each playable pair its abilities, not an entry
// per id below it.
TEST_F(SpellTableTest, AHighSpellIdCostsItsAbilitiesOnly) {
  SpellTableShutdown();
  uint64_t before = dbtest::ResidentBytes();
  SpellTableInitialize();
  EXPECT_LT(dbtest::ResidentBytes(), before + (16u << 20)) << "2^24 abilities of a pair are 128 MiB";
  EXPECT_EQ(AbilityId(1, 1, TEST_HIGH_ID), 6);
}

TEST_F(SpellTableTest, FindSkillLineAbilityTakesTheFirstInTableOrder) {
  ASSERT_NE(SpellTableFindSkillLineAbility(100, 1), nullptr);
  EXPECT_EQ(SpellTableFindSkillLineAbility(100, 1)->m_ID, 1);
  EXPECT_EQ(SpellTableFindSkillLineAbility(300, 2)->m_ID, 2);
  EXPECT_EQ(SpellTableFindSkillLineAbility(200, 1), nullptr);
}

TEST_F(SpellTableTest, RaceClassRowsCostsAndTiers) {
  const SkillRaceClassInfoRec* class1 = SpellTableGetSkillRaceClassInfo(2, 1, 100);
  const SkillRaceClassInfoRec* race2 = SpellTableGetSkillRaceClassInfo(2, 2, 100);
  const SkillRaceClassInfoRec* noCosts = SpellTableGetSkillRaceClassInfo(1, 1, 200);
  ASSERT_TRUE(class1 && race2 && noCosts);
  EXPECT_EQ(class1->m_ID, 1);
  EXPECT_EQ(race2->m_ID, 2);
  EXPECT_EQ(SpellTableGetSkillRaceClassInfo(1, 2, 100), nullptr);
  // Cost column 1 of class1's row; column 0 of race2's.
  EXPECT_EQ(SkillRaceClassInfoGetSkillCost(class1, 1), 20);
  EXPECT_EQ(SkillRaceClassInfoGetSkillCost(class1, 2), 50);
  EXPECT_EQ(SkillRaceClassInfoGetSkillCost(race2, 2), 40);
  // Beyond the group's records, and a skill line without a cost group.
  EXPECT_EQ(SkillRaceClassInfoGetSkillCost(class1, 3), 0);
  EXPECT_EQ(SkillRaceClassInfoGetSkillCost(noCosts, 1), 0);
  EXPECT_EQ(SkillRaceClassInfoGetTierValue(class1, 0), 75);
  EXPECT_EQ(SkillRaceClassInfoGetTierValue(class1, 15), 1200);
  EXPECT_EQ(SkillRaceClassInfoGetTierValue(class1, 16), 0);
  EXPECT_EQ(SkillRaceClassInfoGetTierValue(race2, 0), 0);
}

TEST(SkillRaceClassMatchesTest, MasksAndInversions) {
  struct CASE {
    uint32_t race, classId, raceMask, classMask;
    bool invertRace, invertClass, matches;
  } cases[] = {
      {1, 1, 0, 0, false, false, true},
      {3, 2, 0x4, 0x2, false, false, true},
      {3, 2, 0x4, 0x1, false, false, false},
      {2, 1, 0x1, 0, false, false, false},
      {2, 1, 0x1, 0, true, false, true},
      {1, 1, 0x1, 0, true, false, false},
      // An all-ones mask inverted is 0: every value.
      {7, 1, 0xFFFFFFFF, 0, true, false, true},
      {1, 4, 0, 0, false, true, true},
      // Shift counts wrap at 32.
      {33, 1, 0x1, 0, false, false, true},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(SkillRaceClassMatches(c.race, c.classId, c.raceMask, c.classMask, c.invertRace, c.invertClass), c.matches)
        << c.race << " " << c.classId << " " << c.raceMask << " " << c.classMask;
}

TEST_F(SpellTableTest, SecondInitializeIsFatal) { EXPECT_DEATH(SpellTableInitialize(), "s_skillLineTable"); }

}  // namespace
