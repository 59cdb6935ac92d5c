/*
 * Builds small client tables row by row and loads them into the global databases the spell code
 * reads. Each table gets its own writer, made from the record type's column kinds; a row is a map
 * of column number to value, with strings in a second map. Rows refer to each other by id across
 * tables, so an id changed in one place must be changed in the rows that name it.
 * SpellTestLoadTables fills the spell tables and then the skill tables.
 */
#include "SpellTestTables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TableRows.h"

namespace {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

void LoadSpells() {
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // Values of effects 0 and 1 sit in neighbouring columns: 71 and 72 hold the bases 10 and 20, 59
  // and 60 the die sides 5 and 1.
  Row(spells,
      {{0, TEST_BOLT},
       {2, TEST_BOLT_CATEGORY},
       {14, 1},
       {16, 5000},
       {26, 1},
       {28, 55},
       {32, 1},
       // effect 0: damage 10 + 1d5 (+0.5 a level); effect 1: a heal of 20 + 1d1 (+0.5 a level)
       {56, 2},
       {57, 10},
       {59, 5},
       {60, 1},
       {62, 1},
       {63, 1},
       {68, FloatBits(0.5f)},
       {69, FloatBits(0.5f)},
       {71, 10},
       {72, 20},
       {148, TEST_START_RECOVERY_CATEGORY},
       {149, 1500},
       {151, 0x1}},
      {{111, "Sample Bolt"}});
  Row(spells, {{0, TEST_HELD}, {5, 0x2000000}, {15, 10000}});
  Row(spells, {{0, TEST_SHARED}, {2, TEST_SHARED_CATEGORY}, {16, 3000}});
  Row(spells, {{0, TEST_PLAIN}});
  Row(spells, {{0, TEST_PET_TEACH}, {56, 57}});
  Row(spells, {{0, TEST_MELEE}, {32, 2}});
  Row(spells, {{0, TEST_STUN_BREAKER}, {6, 0x8000}, {56, 38}, {98, 12}});
  Row(spells, {{0, TEST_ABILITY}, {5, 0x10}});
  // Form n is bit n - 1, so 0x5 names forms 1 and 3.
  Row(spells, {{0, TEST_FORMS}, {8, 0x5}});
  Row(spells, {{0, TEST_PERCENT_COST}, {28, 99}, {147, 10}, {151, 0x1}});
  Row(spells, {{0, int32_t(TEST_HIGH_ID)}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter categories(SpellCategoryRec::kColumnKinds);
  Row(categories, {{0, TEST_SHARED_CATEGORY}, {1, 0x2}});
  Row(categories, {{0, TEST_BOLT_CATEGORY}});
  Load(&g_spellCategoryDB, categories);
  dbtest::KdbcWriter castTimes(SpellCastTimesRec::kColumnKinds);
  Row(castTimes, {{0, 1}, {1, 1500}, {2, 100}, {3, 1000}});
  Load(&g_spellCastTimesDB, castTimes);
  dbtest::KdbcWriter durations(SpellDurationRec::kColumnKinds);
  Row(durations, {{0, 1}, {1, 1000}, {2, 100}, {3, 1500}});
  Load(&g_spellDurationDB, durations);
  dbtest::KdbcWriter ranges(SpellRangeRec::kColumnKinds);
  // The row map holds integers, so float columns take the bit pattern of 8.0 and 30.0, not the
  // number itself.
  Row(ranges, {{0, 1}, {1, FloatBits(8.0f)}, {2, FloatBits(30.0f)}});
  Row(ranges, {{0, 2}, {2, FloatBits(5.0f)}, {3, 0x1}});
  Load(&g_spellRangeDB, ranges);
  dbtest::KdbcWriter forms(SpellShapeshiftFormRec::kColumnKinds);
  Row(forms, {{0, 1}}, {{2, "Bear"}});
  // The form TEST_FORMS leaves out; a mask read one bit off would bring up this name.
  Row(forms, {{0, 2}}, {{2, "Travel"}});
  Row(forms, {{0, 3}}, {{2, "Cat"}});
  Load(&g_spellShapeshiftFormDB, forms);
}

void LoadSkills() {
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  // Players are made only of a race with a display for their sex.
  Row(races, {{0, 1}, {4, 1}, {5, 1}});
  Row(races, {{0, 2}, {4, 1}, {5, 1}});
  Load(&g_chrRacesDB, races);
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  Row(classes, {{0, 1}});
  Row(classes, {{0, 2}});
  Load(&g_chrClassesDB, classes);
  dbtest::KdbcWriter pairs(CharBaseInfoRec::kColumnKinds);
  // Both columns are single bytes, so they are written directly with U8 instead of through the map
  // of 32-bit values.
  for (auto pair : {std::pair<uint8_t, uint8_t>{1, 1}, {2, 1}, {1, 2}, {5, 1}})
    pairs.Row().U8(pair.first).U8(pair.second);
  Load(&g_charBaseInfoDB, pairs);
  // {id, skill line, race mask, class mask, tiers, cost column}
  dbtest::KdbcWriter infos(SkillRaceClassInfoRec::kColumnKinds);
  // The race mask left out reads as 0, which matches every race. Cost column 1 picks 20 from {10,
  // 20, 30} and 50 from {40, 50, 60}.
  Row(infos, {{0, 1}, {1, 100}, {3, 0x1}, {6, 50}, {7, 1}});
  Row(infos, {{0, 2}, {1, 100}, {2, 0x2}, {3, 0x2}});
  Row(infos, {{0, 3}, {1, 200}});
  Load(&g_skillRaceClassInfoDB, infos);
  // {id, skill line, spell, race mask, class mask, invert race, invert class}
  dbtest::KdbcWriter abilities(SkillLineAbilityRec::kColumnKinds);
  // Keep the order of these rows: abilities 1 and 5 both name spell 1, and the lookup by race and
  // class takes the later match while SpellTableFindSkillLineAbility takes the first.
  Row(abilities, {{0, 1}, {1, 100}, {2, 1}});
  Row(abilities, {{0, 2}, {1, 300}, {2, 2}});
  Row(abilities, {{0, 3}, {1, 200}, {2, 3}, {5, 1}});
  Row(abilities, {{0, 4}, {1, 100}, {2, 4}, {3, 0x2}});
  Row(abilities, {{0, 5}, {1, 100}, {2, 1}, {3, 0x1}});
  Row(abilities, {{0, 6}, {1, 200}, {2, int32_t(TEST_HIGH_ID)}});
  Load(&g_skillLineAbilityDB, abilities);
  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  Row(lines, {{0, 100}, {2, 7}});
  Row(lines, {{0, 200}});
  Load(&g_skillLineDB, lines);
  dbtest::KdbcWriter costs(SkillCostsDataRec::kColumnKinds);
  // The first record of group 7 answers step 1 and the next one step 2; step 3 has no record and
  // costs 0.
  Row(costs, {{0, 1}, {1, 7}, {2, 10}, {3, 20}, {4, 30}});
  Row(costs, {{0, 2}, {1, 7}, {2, 40}, {3, 50}, {4, 60}});
  Row(costs, {{0, 3}, {1, 8}, {2, 1}});
  Load(&g_skillCostsDataDB, costs);
  dbtest::KdbcWriter tiers(SkillTiersRec::kColumnKinds);
  std::map<size_t, int32_t> tierValues = {{0, 50}};
  // Column 0 is the id, so tier c goes to column 1 + c: tier 0 is 75 and tier 15 is 1200.
  for (size_t c = 0; c < 16; ++c) tierValues[1 + c] = int32_t(75 * (c + 1));
  Row(tiers, tierValues);
  Load(&g_skillTiersDB, tiers);
}

}  // namespace

void SpellTestLoadTables() {
  static bool loaded = false;
  // The tables are globals that outlive a test, so later fixtures reuse the rows of the first
  // call.
  if (loaded) return;
  loaded = true;
  LoadSpells();
  LoadSkills();
}
