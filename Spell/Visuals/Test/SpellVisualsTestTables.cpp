/*
 * Builds small client tables in memory and loads them into the global databases the tests read.
 * The rows are linked by id: spell 900 names visual 600 in column 107.
 */
#include "SpellVisualsTestTables.h"

#include "TableRows.h"

namespace visualstest {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

void LoadTables() {
  static bool loaded = false;
  // A repeat call writes nothing, so it does not restore a table that a test has since replaced.
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, SPELL_MISSILE}, {107, VISUAL_MISSILE}});
  Load(&g_spellDB, spells);
  dbtest::KdbcWriter visuals(SpellVisualRec::kColumnKinds);
  Row(visuals, {{0, VISUAL_MISSILE}, {9, MISSILE_HIT_LOCATION}});
  Load(&g_spellVisualDB, visuals);
  dbtest::KdbcWriter kits(SpellVisualKitRec::kColumnKinds);
  Row(kits, {{0, KIT_IMPACT}, {2, KIT_ANIMATION}, {13, KIT_SOUND}});
  // Animation 170 is one past the last id written below (0 to 169), so this kit names an animation
  // that has no row.
  Row(kits, {{0, KIT_WITHOUT_ANIMATION}, {2, 170}, {13, KIT_SOUND}});
  Load(&g_spellVisualKitDB, kits);
  dbtest::KdbcWriter chains(SpellChainEffectsRec::kColumnKinds);
  // Columns 1 to 4 hold floats, passed as their bit patterns; the duration and delay are plain
  // integers.
  Row(chains, {{0, CHAIN_EFFECT},
               {1, FloatBits(0.5f)},
               {2, FloatBits(0.25f)},
               {3, FloatBits(0.1f)},
               {4, FloatBits(1.0f)},
               {5, CHAIN_DURATION},
               {6, CHAIN_DELAY}});
  Load(&g_spellChainEffectsDB, chains);
  dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
  Row(effects, {{0, EFFECT_MISSILE}}, {{2, MISSILE_MODEL}});
  Load(&g_spellVisualEffectNameDB, effects);
  // Every animation id a kit or a reaction names, plain.
  dbtest::KdbcWriter anims(AnimationDataRec::kColumnKinds);
  for (int32_t id = 0; id < 170; ++id) Row(anims, {{0, id}});
  Load(&g_animationDataDB, anims);
}

}  // namespace visualstest
