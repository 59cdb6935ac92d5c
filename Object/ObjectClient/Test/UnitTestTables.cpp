/*
 * Fills the client tables that the unit tests read with small hand-written rows. Each table is
 * written row by row into a byte image by Row, then Load reads that image back through the
 * ordinary table loader. Rows refer to each other by id across tables, so an id changed in one
 * must be changed in those that name it. A static flag makes repeated calls harmless.
 */
#include "UnitTestTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "TestClientDB.h"

namespace {

// One row: the given columns, every other value 0 and every text empty.
void Row(dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  // Goes by the table's own column kinds, since the writer needs a value for each column in order.
  // A number given for a text column, or a column past the end, is silently ignored.
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

template <class T>
void Load(KelClientDB<T>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed assertion leaves this function alone, so the caller still goes on to the next table.
  ASSERT_TRUE(table->LoadFrom(&file));
}

}  // namespace

void UnitTestLoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter displays(CreatureDisplayInfoRec::kColumnKinds);
  Row(displays, {{0, TEST_DISPLAY}, {1, TEST_MODEL_DATA}, {2, 30}, {5, 255}, {10, 40}});
  // Model data 99 has no row below, which is what makes this display's model missing.
  Row(displays, {{0, TEST_DISPLAY_NO_MODEL}, {1, 99}});
  Row(displays, {{0, TEST_DISPLAY_SAME_LOOK}, {1, TEST_MODEL_DATA}, {2, 30}, {5, 255}, {10, 40}});
  Load(&g_creatureDisplayInfoDB, displays);
  dbtest::KdbcWriter models(CreatureModelDataRec::kColumnKinds);
  Row(models, {{0, TEST_MODEL_DATA}}, {{2, TEST_MODEL_FILE}});
  Load(&g_creatureModelDataDB, models);
  dbtest::KdbcWriter sounds(CreatureSoundDataRec::kColumnKinds);
  Row(sounds, {{0, 30}});
  Load(&g_creatureSoundDataDB, sounds);
  dbtest::KdbcWriter blood(UnitBloodLevelsRec::kColumnKinds);
  Row(blood, {{0, 40}});
  Load(&g_unitBloodLevelsDB, blood);
  dbtest::KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  Row(items, {{0, TEST_ITEM_DISPLAY}});
  Load(&g_itemDisplayInfoDB, items);
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, TEST_SPELL}, {23, 10}, {26, 7}});
  // Names duration 7 just as TEST_SPELL does, so lasting for ever cannot come from an absent
  // duration; 0x2 in column 5 sets it apart.
  Row(spells, {{0, TEST_SPELL_FOREVER}, {5, 0x2}, {26, 7}});
  Row(spells, {{0, TEST_SPELL_KEPT}, {6, 0x4}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter durations(SpellDurationRec::kColumnKinds);
  Row(durations, {{0, 7}, {1, 1000}, {2, 100}});
  Load(&g_spellDurationDB, durations);
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  Row(races, {{0, 1}, {2, 2}, {13, TEST_RACE_VALUE}});
  Load(&g_chrRacesDB, races);

  // Animation: every id 0..169, the rows of TEST_ANIM_ROWS with their flags,
  // priorities and weapon flags, the others plain; two emotes.
  struct ANIMROW {
    int32_t id, flags, priority, weaponFlags;
  };
  // The initialisers run id, flags, priority, weapon flags, whereas the table's columns put the
  // weapon flags first.
  const ANIMROW kAnimRows[] = {TEST_ANIM_ROWS};
  dbtest::KdbcWriter anims(AnimationDataRec::kColumnKinds);
  for (int32_t id = 0; id < 170; ++id) {
    ANIMROW row = {id, 0, 0, 0};
    for (const ANIMROW& r : kAnimRows)
      if (r.id == id) row = r;
    Row(anims, {{0, id}, {2, row.weaponFlags}, {3, row.flags}, {4, row.priority}});
  }
  Load(&g_animationDataDB, anims);
  dbtest::KdbcWriter emotes(EmotesRec::kColumnKinds);
  Row(emotes, {{0, TEST_EMOTE_WORK}, {1, 62}});
  // Animation 200 is beyond the ids 0 to 169 written above, so this emote points at no row.
  Row(emotes, {{0, TEST_EMOTE_BAD_ANIM}, {1, 200}});
  Load(&g_emotesDB, emotes);
}
