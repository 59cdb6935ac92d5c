// What the game UI reaches of the spell code above it: the spell book's and the action
// bar's casts, the current cast, auras cancelled and targeting mode (the spell code's
// script functions fill their own script slot). The shell installs the table; a null
// entry registers nothing, casts nothing and answers 0. Tests install recorders.
// Main thread only.
#pragma once

#include <cstdint>

struct GAMEUISPELLHOOKS {
  // Casts a spell of the book for the active player (no item, no target).
  bool (*castSpell)(uint32_t spell);
  // The spell waiting in targeting mode (0 for none), and leaving targeting mode.
  uint32_t (*targetingSpellId)();
  void (*stopTargetingMode)();
  // The spell being cast (0 for none); a cast at a target (0: the spell code
  // chooses); an aura of the active player cancelled; the auto-repeat spell.
  uint32_t (*currentCastId)();
  bool (*castSpellAt)(uint32_t spell, uint64_t target);
  void (*cancelAura)(uint32_t spell);
  uint32_t (*autoRepeatSpellId)();
};

// Installs the table (copied); null restores the empty one.
void GameUISpellSetHooks(const GAMEUISPELLHOOKS* hooks);
const GAMEUISPELLHOOKS& GameUISpell();
