/*
 * Fills the client tables that the item, unit, lock and recipe tooltips are tested with. Each
 * table is written in memory as a database file and read back by the table's own LoadFrom, so the
 * rows pass through the real reader. Rows are linked by id across tables: a recipe spell names an
 * item, a lock names a key or lock type, and a random property names an enchantment.
 */
#include "TooltipTestTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

namespace {

// The file object is given a pointer into bytes, so bytes is declared first and outlives it.
bool Load(const dbtest::KdbcWriter& writer, bool (*load)(CClientDBFile*)) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  return load(&file);
}

// A row: the given columns, every other value 0 and every text empty.
void Row(dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  // Writes every column in order, since the reader expects complete rows, and picks the width from
  // the column's kind. A number given for a text column, or a text for a number column, is
  // silently ignored. The maps are taken by value because operator[] is not available on a const
  // map.
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else if (w.Kinds()[c] == 'b')
      w.U8(uint8_t(values.count(c) ? values[c] : 0));
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

// The lambda captures nothing, so it converts to the plain function pointer Load takes; this works
// only for tables that are globals. EXPECT lets the remaining tables load after one fails.
#define LOAD(table, writer) EXPECT_TRUE(Load(writer, [](CClientDBFile* f) { return table.LoadFrom(f); }))

void LoadSpells() {
  dbtest::KdbcWriter w(SpellRec::kColumnKinds);
  // Columns: 56 first effect, 71 its base points, 95 created item, 98 misc value, 101 taught spell,
  // 38.. reagents, 46.. their counts, 104 a number the description shows, 111 name, 129 description.
  Row(w, {{0, TT_SPELL_STRIKE}, {104, 5}}, {{111, "Strike"}, {129, "Strikes for $b1."}});
  // The first link of a recipe: effect 36 teaches the spell in column 101, and that spell's effect
  // 24 creates the item in column 95. The craft needs two of reagent A and one of B.
  Row(w, {{0, TT_SPELL_LEARN}, {56, 36}, {101, TT_SPELL_CRAFT}}, {{111, "Learn"}, {129, "Teaches you to craft."}});
  Row(w,
      {{0, TT_SPELL_CRAFT},
       {56, 24},
       {95, TT_ITEM_CRAFTED},
       {38, TT_ITEM_REAGENT_A},
       {39, TT_ITEM_REAGENT_B},
       {46, 2},
       {47, 1}},
      {{111, "Craft"}});
  // Misc value 1 is the lock type row "Lockpicking", the kind TT_LOCK_PICK asks for, and the base
  // points are 100.
  Row(w, {{0, TT_SPELL_PICK_LOCK}, {56, 33}, {71, 100}, {98, 1}}, {{111, "Pick Lock"}});
  Row(w, {{0, TT_SPELL_SKINNING}, {56, 95}}, {{111, "Skinning"}});
  // The id is the base id plus the points, so TT_SPELL_SKINNER + 49 has 49 points. The ids up to
  // 150 above the base must stay free for this.
  for (int32_t points : {1, 49, 50, 125, 150})
    Row(w, {{0, TT_SPELL_SKINNER + points}, {56, 95}, {71, points}}, {{111, "Skinning"}});
  // A recipe whose created item teaches the recipe again.
  Row(w, {{0, TT_SPELL_LEARN_LOOP}, {56, 36}, {101, TT_SPELL_CRAFT_LOOP}}, {{111, "Loop"}, {129, "Teaches a loop."}});
  // Closes the circle: this spell creates TT_ITEM_LOOP, so a tooltip that follows recipes into
  // their items comes back to where it began.
  Row(w, {{0, TT_SPELL_CRAFT_LOOP}, {56, 24}, {95, TT_ITEM_LOOP}}, {{111, "Craft Loop"}});
  Row(w, {{0, TT_SPELL_ENCHANT}}, {{111, "Enchant Weapon"}});
  Row(w, {{0, TT_SPELL_DUAL_WIELD}, {56, 40}}, {{111, "Dual Wield"}});
  LOAD(g_spellDB, w);
}

}  // namespace

void TooltipTestLoadTables() {
  // The first table loaded stands for all of them, which makes repeated calls from several tests
  // harmless.
  if (g_itemSubClassDB.IsLoaded()) return;
  dbtest::KdbcWriter sub(ItemSubClassRec::kColumnKinds);
  // Columns 0 and 1 are the class and sub-class. The -1 values have to be written out, because a
  // column left out becomes 0, which is a different value.
  Row(sub, {{0, 2}, {1, 7}, {2, -1}, {3, -1}}, {{10, "Sword"}});
  Row(sub, {{0, 2}, {1, 4}, {2, 7}, {3, -1}}, {{10, "Mace"}});
  Row(sub, {{0, 4}, {1, 6}, {2, -1}, {3, -1}}, {{10, "Shield"}});
  Row(sub, {{0, 1}, {1, 0}, {2, -1}, {3, -1}}, {{10, "Bag"}});
  Row(sub, {{0, 0}, {1, 0}, {2, -1}, {3, -1}}, {{10, "Consumable"}});
  Row(sub, {{0, 6}, {1, 2}, {2, -1}, {3, -1}}, {{10, "Arrow"}});
  Row(sub, {{0, 15}, {1, 0}, {2, -1}, {3, -1}, {4, 1}}, {{10, "Junk"}});
  LOAD(g_itemSubClassDB, sub);
  dbtest::KdbcWriter classes(ItemClassRec::kColumnKinds);
  // Classes 0 to 6 get a row; the "Junk" sub-class above belongs to class 15, which has none.
  for (int32_t c = 0; c <= 6; ++c) Row(classes, {{0, c}}, {{3, c == 6 ? "Projectile" : "Class"}});
  LOAD(g_itemClassDB, classes);
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  // The player's race has a display for both sexes: a player is only made with one.
  Row(races, {{0, 1}, {4, 1}, {5, 1}}, {{17, "Human"}});
  Row(races, {{0, 2}}, {{17, "Orc"}});
  Row(races, {{0, 3}}, {{17, "Dwarf"}});
  Row(races, {{0, 9}, {1, 1}}, {{17, "Goblin"}});  // offered nowhere
  LOAD(g_chrRacesDB, races);
  dbtest::KdbcWriter chrClasses(ChrClassesRec::kColumnKinds);
  Row(chrClasses, {{0, 1}}, {{5, "Warrior"}});
  Row(chrClasses, {{0, 4}}, {{5, "Rogue"}});
  Row(chrClasses, {{0, 8}}, {{5, "Mage"}});
  LOAD(g_chrClassesDB, chrClasses);
  dbtest::KdbcWriter skills(SkillLineRec::kColumnKinds);
  Row(skills, {{0, 164}}, {{3, "Blacksmithing"}});
  LOAD(g_skillLineDB, skills);
  dbtest::KdbcWriter areas(AreaTableRec::kColumnKinds);
  Row(areas, {{0, 12}}, {{11, "Sample Vale"}});
  LOAD(g_areaTableDB, areas);
  dbtest::KdbcWriter resistances(ResistancesRec::kColumnKinds);
  // Seven rows, 0 to 6, of which only row 0 has column 1 set.
  for (int32_t s = 0; s <= 6; ++s) Row(resistances, {{0, s}, {1, s == 0 ? 1 : 0}});
  LOAD(g_resistancesDB, resistances);
  // Takes the resistance table, so it has to come after that table is loaded.
  ClientDBCheckDamageClasses(g_resistancesDB);
  dbtest::KdbcWriter types(CreatureTypeRec::kColumnKinds);
  Row(types, {{0, 1}}, {{1, "Beast"}});
  Row(types, {{0, 7}}, {{1, "Humanoid"}});
  LOAD(g_creatureTypeDB, types);
  dbtest::KdbcWriter families(CreatureFamilyRec::kColumnKinds);
  // The food mask 0x5 has bits 0 and 2 set. With bit n - 1 for food row n, that is Meat and Cheese
  // but not Fish.
  Row(families, {{0, 1}, {7, 0x5}}, {{8, "Wolf"}});
  LOAD(g_creatureFamilyDB, families);
  dbtest::KdbcWriter food(ItemPetFoodRec::kColumnKinds);
  Row(food, {{0, 1}}, {{1, "Meat"}});
  Row(food, {{0, 2}}, {{1, "Fish"}});
  Row(food, {{0, 3}}, {{1, "Cheese"}});
  LOAD(g_itemPetFoodDB, food);
  dbtest::KdbcWriter personalities(PetPersonalityRec::kColumnKinds);
  Row(personalities, {{0, 1}}, {{1, "Loyal"}});
  Row(personalities, {{0, 2}}, {{1, "Brave"}});
  LOAD(g_petPersonalityDB, personalities);
  // Locks: key kinds in 1.., key indexes in 5.., required skills in 9.., actions in 13...
  dbtest::KdbcWriter locks(LockRec::kColumnKinds);
  // Kind 2 means a lock type, here row 1, Lockpicking, with no skill required.
  Row(locks, {{0, TT_LOCK_PICK}, {1, 2}, {5, 1}, {9, 0}, {13, 1}});
  // Kind 1 means an item, so the index column holds the key's item id and not a lock type.
  Row(locks, {{0, TT_LOCK_KEY}, {1, 1}, {5, TT_ITEM_KEY}});
  // Lock type 2 is Herbalism, and this one requires a skill of 50.
  Row(locks, {{0, TT_LOCK_HERB}, {1, 2}, {5, 2}, {9, 50}});
  LOAD(g_lockDB, locks);
  dbtest::KdbcWriter lockTypes(LockTypeRec::kColumnKinds);
  Row(lockTypes, {{0, 1}}, {{1, "Lockpicking"}});
  Row(lockTypes, {{0, 2}}, {{1, "Herbalism"}});
  LOAD(g_lockTypeDB, lockTypes);
  dbtest::KdbcWriter enchants(SpellItemEnchantmentRec::kColumnKinds);
  Row(enchants, {{0, TT_ENCHANT_FIERY}}, {{13, "Fiery"}});
  Row(enchants, {{0, TT_ENCHANT_SHARP}}, {{13, "Sharpened"}});
  LOAD(g_spellItemEnchantmentDB, enchants);
  dbtest::KdbcWriter properties(ItemRandomPropertiesRec::kColumnKinds);
  // The property's own name is the suffix, while column 2 points to the enchantment that gives the
  // effect, "Sharpened".
  Row(properties, {{0, TT_PROPERTY_BEAR}, {2, TT_ENCHANT_SHARP}}, {{7, "of the Bear"}});
  LOAD(g_itemRandomPropertiesDB, properties);
  // The spell table has its own check because TooltipSpellTestLoadTables fills the same global;
  // rows already loaded are kept.
  if (!g_spellDB.IsLoaded()) LoadSpells();
}
