/*
 * Builds the spell, icon and shapeshift form tables in memory and loads them into the global
 * tables that the spell book reads. Each loader writes its rows through a KdbcWriter made from the
 * record's own column kinds, and Load turns the result into a client file for the table. The rows
 * name only the columns the tests depend on, and the others are written as zero or empty text.
 * SpellPanelsTestLoadTables has to run before a spell is added to the book; calling it again does
 * nothing.
 */
#include "SpellPanelsTestTables.h"

#include <gtest/gtest.h>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

namespace {

struct SPELLROW {
  int32_t id, castUi, attributes, effect, aura, misc, icon;
  const char* name;
  const char* rank;
};

// The misc column depends on the rest of the row: with effect 39 it is the language taught, with
// aura 36 the form entered. Attributes combine, so Dual Wield's 0x50 is the ability bit 0x10 with
// the passive bit 0x40.
const SPELLROW kSpells[] = {
    {kBolt, 0, 0, 0, 0, 0, 1, "Bolt", "Rank 1"},
    {kBolt2, 0, 0, 0, 0, 0, 1, "Bolt", "Rank 2"},
    {kKick, 0, 0x10, 0, 0, 0, 1, "Kick", ""},
    {kAttack, 0, 0x10, 78, 0, 0, 1, "Attack", ""},
    {kHidden, 0, 0x80, 0, 0, 0, 1, "Hidden", ""},
    {kRecipe, 0, 0x20, 0, 0, 0, 1, "Bandage", ""},
    {kCraft, 1, 0, 0, 0, 0, 1, "Enchant", ""},
    {kLanguage, 0, 0xC0, 39, 0, 3, 1, "Language", ""},
    {kFarLanguage, 0, 0xC0, 39, 0, 0x1000000, 1, "Far Language", ""},
    {kNova, 0, 0, 0, 0, 0, 1, "Frost Nova", "Rank 1"},
    {kWard, 0, 0x40, 0, 0, 0, 1, "Fire Ward", ""},
    {kDuel, 0, 0x10, 83, 0, 0, 1, "Duel", ""},
    {kUnstuck, 0, 0x10, 84, 0, 0, 1, "Unstuck", ""},
    {kSkinning, 0, 0x10, 95, 0, 0, 1, "Skinning", ""},
    {kDualWield, 0, 0x50, 40, 0, 0, 1, "Dual Wield", ""},
    {kBear, 0, 0, 6, 36, 1, 2, "Bear Form", "Rank 1"},
    {kBear2, 0, 0, 6, 36, 1, 2, "Bear Form", "Rank 2"},
    {kCat, 0, 0, 6, 36, 2, 2, "Cat Form", ""},
    {500, 0, 0, 0, 0, 0, 1, "", ""},
    {501, 0, 0, 0, 0, 0, 1, "", ""},
};

template <typename REC>
void Load(REC& table, dbtest::KdbcWriter& writer) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed assertion returns from this function only, so the callers go on to the next table
  // with the failure recorded.
  ASSERT_TRUE(table.LoadFrom(&file));
}

void LoadSpells() {
  dbtest::KdbcWriter writer(SpellRec::kColumnKinds);
  for (const SPELLROW& r : kSpells) {
    writer.Row();
    // Every column is written in order, since a value's place in the row is what identifies it.
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's') {
        writer.Str(c == 111 ? r.name : c == 120 ? r.rank : "");
        continue;
      }
      writer.I32(c == 0     ? r.id
                 : c == 3   ? r.castUi
                 : c == 5   ? r.attributes
                 : c == 56  ? r.effect
                 : c == 83  ? r.aura
                 : c == 98  ? r.misc
                 : c == 108 ? r.icon
                            : 0);
    }
  }
  Load(g_spellDB, writer);
}

void LoadIcons() {
  dbtest::KdbcWriter writer(SpellIconRec::kColumnKinds);
  writer.Row().I32(1).Str("Interface\\Icons\\Spell_Test");
  writer.Row().I32(2).Str("Interface\\Icons\\Ability_Form");
  Load(g_spellIconDB, writer);
}

void LoadForms() {
  dbtest::KdbcWriter writer(SpellShapeshiftFormRec::kColumnKinds);
  const int32_t rows[][3] = {{1, 3, 0}, {2, 0, 0x02}};  // id, bonus bar, flags
  for (const auto& r : rows) {
    // Column 0 is the id and 1 the bonus bar. Eight texts fill 2 to 9 and a zero fills 10, so the
    // flags land in column 11 of 14.
    writer.Row().I32(r[0]).I32(r[1]);
    for (int i = 2; i < 10; ++i) writer.Str("");
    writer.I32(0).I32(r[2]).I32(0).I32(0);
  }
  Load(g_spellShapeshiftFormDB, writer);
}

}  // namespace

void SpellPanelsTestLoadTables() {
  // The spell table stands for all three, as they are loaded together.
  if (g_spellDB.IsLoaded()) return;
  LoadSpells();
  LoadIcons();
  LoadForms();
}
