// What the spell code needs of the player module above it: one table the program
// installs at start-up. Every entry may be null: the step is then
// skipped. Each user's entries stand in a block of their own. Main thread only.
#pragma once

#include <cstdint>

class CGUnit_C;

struct SPELLPLAYERHOOKS {
  // Failure reporting: the spell-failure line of the combat log (CombatLogWriteSpellFailed).
  void (*combatLogSpellFailed)(CGUnit_C* unit, uint32_t spell, const char* reasonText);
  // Cooldowns: the pet module's pet GUID (0 without a pet).
  uint64_t (*petGuid)();

  // ---- Casting: the player's melee attack (the attack spell toggles it, a
  // next-swing spell starts it, an auto-repeat spell stops it).
  void (*playerAttackTarget)();
  bool (*playerIsAttacking)();
  bool (*playerStartAttack)();
  void (*playerStopAttack)();

  // ---- Spell messages: a caster's ranged weapon held ready (hand 2) while it
  // casts a ranged spell, and that state cleared for other spells.
  void (*unitStartRangedReadyAnim)(CGUnit_C* unit, uint32_t hand);
  void (*unitClearRangedReadyAnim)(CGUnit_C* unit);

  // ---- Auras: an aura held by controlling a unit ends when the active player gives
  // the unit up (its camera and mover come back to the player).
  void (*playerUpdateControlledUnit)();

  // ---- Trade: the item the other player offers in the untraded slot (0 when none
  // or not trading); a spell is given the trade-item target only while there is one.
  uint32_t (*tradeTargetItem)();
};

// Installs the table (copied); null restores the empty one.
void SpellSetPlayerHooks(const SPELLPLAYERHOOKS* hooks);
const SPELLPLAYERHOOKS& SpellPlayerHooks();
