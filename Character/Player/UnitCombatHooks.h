// What melee combat asks of the unit sounds, the layer above it (they read its weapon
// and defence choices): one table of functions installed at start-up. Every entry may
// be null: that sound is skipped. Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct AttackerStateInfo;

struct UNITCOMBATHOOKS {
  // Unit sounds: the victim's parry (or block) sound of its defending item against
  // the round's weapon, the impact of the attacker's weapon on the victim's
  // material, a sound id at a position, the swing-sound type of a hand's weapon (false for none), the
  // death thud, and the unit's looping spell and stand sounds stopped.
  void (*playBlockParry)(uint64_t victim, bool parry, const AttackerStateInfo& round);
  void (*playWeaponImpact)(uint64_t attacker, uint64_t victim, bool offHand, bool critical);
  void (*playCombatSound)(int32_t soundId, const NQuorrel::C3Vector& position);
  bool (*getWeaponSoundType)(uint64_t unit, bool offHand, uint32_t* type);
  void (*playDeathThud)(uint64_t unit);
  void (*stopSpellLoopSound)(uint64_t unit);
  void (*stopStandLoopSound)(uint64_t unit);
};
// Installs the table (copied); null restores the empty one.
void UnitCombatSetHooks(const UNITCOMBATHOOKS* hooks);
const UNITCOMBATHOOKS& UnitCombatHooks();
