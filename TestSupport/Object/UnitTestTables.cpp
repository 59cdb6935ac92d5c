/*
 * Builds small client tables in memory and loads them into the global databases the unit tests
 * read. The Row calls give only the columns that matter, by index, and rows refer to one another
 * by id across tables, so an id changed in one table must change in the rows that name it.
 * UnitTestLoadTables fills the display, spell, item, animation and emote tables,
 * UnitTestLoadFactions the faction ones, and each does its work once per process behind a static
 * flag.
 */
#include "UnitTestTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "ObjectTestUtil.h"
#include "TableRows.h"
#include "TestClientDB.h"

namespace {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

// Items, corpses and area effects.
void LoadItemAndAreaTables() {
  dbtest::KdbcWriter sounds(ItemGroupSoundsRec::kColumnKinds);
  // Named by column 11 of item display 501.
  Row(sounds, {{0, 60}});
  Load(&g_itemGroupSoundsDB, sounds);
  dbtest::KdbcWriter visuals(ItemVisualsRec::kColumnKinds);
  // The only item visual: display 501 names it in column 22, while display 502 names 71 there,
  // which has no row.
  Row(visuals, {{0, 70}});
  Load(&g_itemVisualsDB, visuals);
  dbtest::KdbcWriter enchants(SpellItemEnchantmentRec::kColumnKinds);
  Row(enchants, {{0, TEST_BOUND_ENCHANT}, {22, 7}, {23, 1}});
  // Leaves column 23 at 0, so that an enchantment without the bound flag stands beside enchantment
  // 80, which has it.
  Row(enchants, {{0, 81}, {22, 8}});
  Load(&g_spellItemEnchantmentDB, enchants);
  dbtest::KdbcWriter materials(MaterialRec::kColumnKinds);
  // The two materials differ only in bit 0: 0x3 has it and 0x2 does not.
  Row(materials, {{0, TEST_MATERIAL}, {1, 0x3}});
  Row(materials, {{0, 4}, {1, 0x2}});
  Load(&g_materialDB, materials);
  dbtest::KdbcWriter properties(ItemRandomPropertiesRec::kColumnKinds);
  Row(properties, {{0, TEST_RANDOM_PROPERTY}}, {{7, "of the Bear"}});
  Load(&g_itemRandomPropertiesDB, properties);
  dbtest::KdbcWriter forms(SpellShapeshiftFormRec::kColumnKinds);
  Row(forms, {{0, TEST_FORM_ITEMS_USABLE}, {11, 1}});
  Row(forms, {{0, TEST_FORM}});
  Load(&g_spellShapeshiftFormDB, forms);
  dbtest::KdbcWriter spellVisuals(SpellVisualRec::kColumnKinds);
  // Column 11 switches the area effect on, 12 names the effect and 13 the kit. Visual 131 keeps
  // the effect and kit but not the switch, so only column 11 can account for its having no area
  // effect.
  Row(spellVisuals, {{0, 121}, {11, 1}, {12, 122}, {13, 123}});
  Row(spellVisuals, {{0, 131}, {12, 122}, {13, 123}});
  Row(spellVisuals, {{0, 141}, {11, 1}, {12, 122}, {13, 143}});
  Load(&g_spellVisualDB, spellVisuals);
  dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
  Row(effects, {{0, 122}, {4, FloatBits(2.0f)}}, {{2, "Spells\\Rain.mdx"}});
  Load(&g_spellVisualEffectNameDB, effects);
  dbtest::KdbcWriter kits(SpellVisualKitRec::kColumnKinds);
  // Kit 123: effect 1 and 2 both ground effects (models 3 and 5), sound 77; kit 143:
  // model 6 (there are six, 0 to 5).
  Row(kits, {{0, 123}, {13, 77}, {16, 9}, {17, 9}, {20, FloatBits(3.5f)}, {21, FloatBits(5.0f)}, {24, 44}, {25, 55}});
  // An effect slot in column 15, 16 or 17 has its model number four columns on, in 19, 20 or 21,
  // as a float. Kit 123's 3.5 thus stands for model 3, and the 6.0 here is one past the last
  // model.
  Row(kits, {{0, 143}, {15, 9}, {19, FloatBits(6.0f)}});
  Load(&g_spellVisualKitDB, kits);
}

}  // namespace

void UnitTestLoadTables() {
  static bool loaded = false;
  if (loaded) return;
  // Set before any load: a failed assertion inside Load ends only that Load, the tables after it
  // are still filled, and a second call does nothing.
  loaded = true;
  dbtest::KdbcWriter displays(CreatureDisplayInfoRec::kColumnKinds);
  Row(displays, {{0, TEST_DISPLAY}, {1, TEST_MODEL_DATA}, {2, 30}, {5, 255}, {10, 40}});
  // Model data 99 has no row below; only 20 and 21 are written.
  Row(displays, {{0, TEST_DISPLAY_NO_MODEL}, {1, 99}});
  Row(displays, {{0, TEST_DISPLAY_SAME_LOOK}, {1, TEST_MODEL_DATA}, {2, 30}, {5, 255}, {10, 40}});
  Row(displays, {{0, TEST_MOUNT_DISPLAY}, {1, TEST_MOUNT_MODEL_DATA}, {2, 31}});
  // The wolf's model with other sounds, a skin and the extra record 60's items.
  Row(displays, {{0, TEST_DISPLAY_DRESSED}, {1, TEST_MODEL_DATA}, {2, 31}, {3, 60}, {5, 255}, {10, 40}},
      {{6, "WolfSkin"}});
  Load(&g_creatureDisplayInfoDB, displays);
  dbtest::KdbcWriter extras(CreatureDisplayInfoExtraRec::kColumnKinds);
  // Reached from display 14, whose column 3 holds 60; 700 and 701 are the items it wears.
  Row(extras, {{0, 60}, {9, 700}, {17, 701}});
  Load(&g_creatureDisplayInfoExtraDB, extras);
  dbtest::KdbcWriter models(CreatureModelDataRec::kColumnKinds);
  Row(models, {{0, TEST_MODEL_DATA}}, {{2, TEST_MODEL_FILE}});
  // Columns 7 and 8 are the footprint's size in inches: 36 and 72 make 1 by 2 yards.
  Row(models, {{0, TEST_MOUNT_MODEL_DATA}, {6, 5}, {7, 36}, {8, 72}}, {{2, TEST_MOUNT_FILE}});
  Load(&g_creatureModelDataDB, models);
  dbtest::KdbcWriter sounds(CreatureSoundDataRec::kColumnKinds);
  Row(sounds, {{0, 30}});
  Row(sounds, {{0, 31}});
  Load(&g_creatureSoundDataDB, sounds);
  dbtest::KdbcWriter blood(UnitBloodLevelsRec::kColumnKinds);
  // One UnitBlood entry per violence level 0..2.
  Row(blood, {{0, 40}, {1, 41}, {2, 42}, {3, 43}});
  Load(&g_unitBloodLevelsDB, blood);
  dbtest::KdbcWriter bloodKinds(UnitBloodRec::kColumnKinds);
  // Each id that blood level row 40 names gets a row, so no violence level leads to a missing one.
  for (int32_t id : {41, 42, 43}) Row(bloodKinds, {{0, id}});
  Load(&g_unitBloodDB, bloodKinds);
  dbtest::KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  Row(items, {{0, TEST_ITEM_DISPLAY}});
  // Items, corpses and area effects.
  Row(items, {{0, TEST_ICON_DISPLAY}, {11, 60}, {22, 70}}, {{5, "INV_Sword_04.TGA"}});
  Row(items, {{0, TEST_VISUAL_DISPLAY}, {22, 71}}, {{5, "INV_Shield_01"}});
  Row(items, {{0, TEST_NO_ICON_DISPLAY}});
  Load(&g_itemDisplayInfoDB, items);
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, TEST_SPELL}, {23, 10}, {26, 7}});
  // Keeps duration 7 like spell 100, so that lasting for ever can come only from bit 0x2 in column
  // 5.
  Row(spells, {{0, TEST_SPELL_FOREVER}, {5, 0x2}, {26, 7}});
  Row(spells, {{0, TEST_SPELL_KEPT}, {6, 0x4}});
  // Items, corpses and area effects.
  Row(spells, {{0, TEST_AURA_SPELL}, {109, 1}});
  Row(spells, {{0, TEST_AREA_SPELL}, {107, 121}});
  Row(spells, {{0, TEST_NO_AREA_SPELL}, {107, 131}});
  Row(spells, {{0, TEST_BAD_GROUND_SPELL}, {107, 141}});
  // ---- The class trainer: services (6501-6505, 6506, 6508, 6510: learn 6507, 6509,
  // 6511; 6512 a skill step) and what they teach (6507 casts 60 s, 6509 59.999 s).
  for (int32_t id : {6501, 6502, 6503, 6504, 6505})
    Row(spells, {{0, id}}, {{111, "Spell" + std::to_string(id)}, {120, "Rank 1"}});
  // Effect 36 in column 56 teaches the spell named in column 101, here 6507. The service and the
  // spell it teaches are separate rows, so a test can tell which of the two ids it was given.
  Row(spells, {{0, 6506}, {56, 36}, {101, 6507}}, {{111, "Train Frost Armor"}});
  Row(spells, {{0, 6507}, {14, 1}}, {{111, "Frost Armor"}});
  Row(spells, {{0, 6508}, {56, 36}, {101, 6509}}, {{111, "Train Arcane Shot"}});
  // Column 14 is an index, not a time: 1 for the 60 s cast and 2 for the 59.999 s one, which puts
  // the two on either side of a full minute.
  Row(spells, {{0, 6509}, {14, 2}}, {{111, "Arcane Shot"}});
  Row(spells, {{0, 6510}, {5, 0x40}, {56, 36}, {101, 6511}}, {{111, "Train Toughness"}});
  Row(spells, {{0, 6511}, {5, 0x40}}, {{111, "Toughness"}});
  Row(spells, {{0, 6512}, {56, 44}}, {{111, "Journeyman"}});
  // 6513 teaches the recipe 6514, which makes item 6590.
  Row(spells, {{0, 6513}, {56, 36}, {101, 6514}}, {{111, "Train Sample Stew"}});
  Row(spells, {{0, 6514}, {5, 0x20}, {56, 24}, {95, 6590}}, {{111, "Sample Stew"}});
  // A test of its own may bring its own Spell rows: a table loads once per process.
  if (!g_spellDB.IsLoaded()) Load(&g_spellDB, spells);
  dbtest::KdbcWriter durations(SpellDurationRec::kColumnKinds);
  Row(durations, {{0, 7}, {1, 1000}, {2, 100}});
  Load(&g_spellDurationDB, durations);
  objtest::LoadRaceTable();
  // Items, corpses and area effects.
  LoadItemAndAreaTables();

  // Animation: every id 0..169, the rows of TEST_ANIM_ROWS with their flags,
  // priorities and weapon flags, the others plain; two emotes.
  struct ANIMROW {
    int32_t id, flags, priority, weaponFlags;
  };
  const ANIMROW kAnimRows[] = {TEST_ANIM_ROWS};
  dbtest::KdbcWriter anims(AnimationDataRec::kColumnKinds);
  for (int32_t id = 0; id < 170; ++id) {
    // An id that TEST_ANIM_ROWS does not list keeps these zeros; if an id were listed twice, the
    // later entry would win.
    ANIMROW row = {id, 0, 0, 0};
    for (const ANIMROW& r : kAnimRows)
      if (r.id == id) row = r;
    // The columns do not follow ANIMROW's order: weapon flags come first, then flags, then
    // priority. Id 89, listed as {89, 0, 0, 0x4}, gets 4 in column 2 and 0 in columns 3 and 4.
    Row(anims, {{0, id}, {2, row.weaponFlags}, {3, row.flags}, {4, row.priority}});
  }
  Load(&g_animationDataDB, anims);
  // Emotes: {id, animation, flags, state}. Walked from the last row, the first row
  // with a flag gives its talk animation.
  dbtest::KdbcWriter emotes(EmotesRec::kColumnKinds);
  Row(emotes, {{0, 60}, {1, 60}, {2, 0x8}});
  Row(emotes, {{0, 61}, {1, 61}, {2, 0x10}});
  // Shares flag 0x8 with emote 60 on purpose of order: which of the two supplies the talk
  // animation depends on the direction of the walk, so the rows must stay in this sequence.
  Row(emotes, {{0, 62}, {1, 62}, {2, 0x8}});
  Row(emotes, {{0, 63}, {1, 63}, {3, 1}});
  Row(emotes, {{0, TEST_EMOTE_WORK}, {1, 69}});
  // Animation 200 lies beyond the 0..169 written above, so this emote names an animation without a
  // row.
  Row(emotes, {{0, TEST_EMOTE_BAD_ANIM}, {1, 200}});
  Load(&g_emotesDB, emotes);
  dbtest::KdbcWriter damage(EnvironmentalDamageRec::kColumnKinds);
  Row(damage, {{0, 1}, {1, 2}, {2, 700}});
  // A second row of kind 2 with another value, 701 after 700, so that a lookup by kind has two
  // candidates.
  Row(damage, {{0, 2}, {1, 2}, {2, 701}});
  Row(damage, {{0, 3}, {1, 6}, {2, 702}});
  Load(&g_environmentalDamageDB, damage);
}

int32_t UnitTestStandingForReaction(int32_t reaction) {
  static const int32_t kStandings[] = {-1000, -500, -100, 0, 300, 1000, 3000};
  // Out-of-range reactions are clamped to the ends: -2 gives -1000 and 9 gives 3000, while 4 gives
  // 300.
  return kStandings[reaction < 0 ? 0 : reaction > 6 ? 6 : reaction];
}

// Templates: 1 the player's side (faction 10, reputation), 2 its enemies, 3 nobody's
// (neutral), 4 a faction whose reputation index is 70, 5 traders (faction 50,
// reputation index 3).
void UnitTestLoadFactions() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter templates(FactionTemplateRec::kColumnKinds);
  auto row = [&](int32_t id, int32_t faction, int32_t group, int32_t friends, int32_t enemies) {
    templates.Row().I32(id).I32(faction).I32(group).I32(friends).I32(enemies);
    // The eight zeros complete a row of 13 columns; the count is fixed here and must agree with
    // FactionTemplateRec::kColumnKinds.
    for (int i = 0; i < 8; ++i) templates.I32(0);
  };
  // The last three values are bit masks: own group, friendly groups, enemy groups. Template 1 has
  // group 0x1 and enemy 0x2, template 2 the reverse, so each is the other's enemy. Groups 0x4 and
  // 0x8 appear in no friend or enemy mask, which keeps templates 3 to 5 out of both.
  row(1, 10, 0x1, 0x1, 0x2);
  row(2, 20, 0x2, 0, 0x1);
  row(3, 30, 0x4, 0, 0);
  row(4, 40, 0x8, 0, 0);
  row(5, 50, 0x8, 0, 0);
  dbtest::Bytes bytes = templates.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // On failure this leaves the whole function, not just a helper, so the faction rows below are
  // not loaded either.
  ASSERT_TRUE(g_factionTemplateDB.LoadFrom(&file));
  dbtest::KdbcWriter factions(FactionRec::kColumnKinds);
  auto faction = [&](int32_t id, int32_t index) {
    factions.Row().I32(id).I32(index);
    for (size_t c = 2; c < factions.Kinds().size(); ++c) {
      if (factions.Kinds()[c] == 's')
        factions.Str("");
      else
        factions.I32(0);
    }
  };
  // Factions 20 and 30, which templates 2 and 3 name, get no row; only 10, 40 and 50 have a
  // reputation index.
  faction(10, 1);
  faction(40, 70);
  faction(50, 3);
  dbtest::Bytes fbytes = factions.Build();
  CClientDBFile ffile(fbytes.data(), fbytes.size());
  ASSERT_TRUE(g_factionDB.LoadFrom(&ffile));
}
