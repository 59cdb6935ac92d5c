// What the spell visuals need of the code above them (the spell values, the combat
// log and the player's weapons): one table the shell installs at start-up. Every
// entry may be null: the log line is skipped, a cast time is 0, a miss reason stays.
// Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CGUnit_C;

struct SPELLVISUALHOOKS {
  // The spell's cast time in ms.
  int32_t (*spellCastTime)(uint32_t spell);
  // The combat log's cast-start line.
  void (*combatLogSpellStart)(uint32_t spell, uint64_t caster);
  // A miss reason naming a hand becomes 9 when the hand holds nothing displayable.
  uint32_t (*checkWeaponHand)(const CGUnit_C* unit, uint32_t reason);
};
// Installs the table (copied); null restores the empty one.
void SpellVisualSetHooks(const SPELLVISUALHOOKS* hooks);
const SPELLVISUALHOOKS& SpellVisualHooks();
