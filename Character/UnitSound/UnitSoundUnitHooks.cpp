/*
 * Binds the module's GUID forms to the hook tables of the unit, combat and sound world layers. Two
 * functions write into a table the caller owns and leave its other entries alone, while the combat
 * hooks are returned by value. No sound is played here; a call through a hook looks its unit up
 * afresh by GUID.
 */
#include "UnitSoundUnitHooks.h"

#include "Sound/SoundInterface.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitSound.h"

void UnitSoundFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->playUnitSound = UnitSoundPlayUnitSoundOf;
  hooks->playModelDataSound = UnitSoundPlayModelDataSoundOf;
  hooks->stopSounds = UnitSoundStopLoopsOf;
  hooks->restartSounds = UnitSoundUpdateStandLoopOf;
  hooks->soundMaterial = UnitSoundMaterialOf;
  hooks->unitStopSounds = UnitSoundStopSpellLoopOf;
  // Living again: the stand loop that stopped at death starts once more.
  hooks->unitClearDeathSounds = UnitSoundUpdateStandLoopOf;
  hooks->playWaterSplash = UnitSoundPlaySplashOf;
  // Model event tags arrive through this hook; the footstep itself is played by playFootstepDust
  // below.
  hooks->playFootstepSound = UnitSoundOnModelEventOf;
  hooks->playerTreadEvent = UnitSoundPlaySpellVisualSoundOf;
  hooks->playFootstepDust = UnitSoundPlayFootstepOf;
  hooks->moveLoopingSounds = UnitSoundMoveLoopsOf;
}

UNITCOMBATHOOKS UnitSoundCombatHooks() {
  UNITCOMBATHOOKS hooks = {};
  hooks.playBlockParry = UnitSoundPlayBlockParryOf;
  hooks.playWeaponImpact = UnitSoundPlayWeaponImpactOf;
  hooks.playCombatSound = UnitSoundPlayCombatSound;
  hooks.getWeaponSoundType = UnitSoundGetWeaponSoundTypeOf;
  hooks.playDeathThud = UnitSoundPlayDeathThudOf;
  // This hook carries no spell, so -1 is supplied to stop whichever loop is running.
  hooks.stopSpellLoopSound = [](uint64_t guid) { UnitSoundStopSpellLoopOf(guid, -1); };
  hooks.stopStandLoopSound = UnitSoundStopStandLoopOf;
  return hooks;
}

// A kit's looping sound at a unit becomes the unit's spell loop.
void UnitSoundFillSoundWorldHooks(SOUNDWORLDHOOKS* hooks) { hooks->unitPlayEmitterSound = UnitSoundStartSpellLoopOf; }
