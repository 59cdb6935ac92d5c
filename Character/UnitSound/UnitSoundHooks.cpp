// The unit sound module's life and its entries in the object layer's hook tables:
// the unit's virtual sound operations reach the unit's or the player's forms here.
#include "ConsoleVar.h"
#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "ObjectFields.h"
#include "PlayerSound.h"
#include "Sound/SoundInterface.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

const uint32_t kFootstepSoundsCategory = 5;

CGPlayer_C* AsPlayer(CGUnit_C* unit) {
  return unit && unit->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(unit) : nullptr;
}

// A kit sound marked as looping: the spell's loop on the unit.
void PlayEmitterSound(uint64_t guid, int32_t id, int32_t spell) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) UnitSoundStartSpellLoop(unit, id, uint32_t(spell));
}

void PlayUnitSound(uint64_t guid, const CreatureSoundDataRec* sounds, uint32_t type, uint32_t force, uint32_t) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  if (CGPlayer_C* player = AsPlayer(unit))
    PlayerSoundPlayUnitSound(player, sounds, type, force != 0);
  else if (unit)
    UnitSoundPlayUnitSound(unit, sounds, type, force != 0);
}

void PlayModelDataSound(uint64_t guid, const CreatureModelDataRec*) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  if (CGPlayer_C* player = AsPlayer(unit))
    PlayerSoundPlayModelDataSound(player);
  else if (unit)
    UnitSoundPlayModelDataSound(unit);
}

uint32_t SoundMaterial(uint64_t guid, const CreatureSoundDataRec* sounds) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  return unit ? UnitSoundGetUnitSoundMaterial(unit) : UnitSoundGetSoundMaterial(sounds);
}

void StopSounds(uint64_t guid) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) {
    UnitSoundStopStandLoop(unit);
    UnitSoundStopSpellLoop(unit, -1);
  }
}

template <void (*Action)(CGUnit_C*)>
void OnUnit(uint64_t guid) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) Action(unit);
}

void StopSpellLoop(uint64_t guid, int32_t spell) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) UnitSoundStopSpellLoop(unit, spell);
}

void ModelEvent(uint64_t guid, uint32_t tag) {
  const char key[5] = {char(tag), char(tag >> 8), char(tag >> 16), char(tag >> 24), 0};
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) UnitSoundOnModelEvent(unit, key);
}

template <void (*Action)(CGUnit_C*, const NQuorrel::C3Vector&)>
void AtPoint(uint64_t guid, const NQuorrel::C3Vector& point) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) Action(unit, point);
}

void BlockParry(uint64_t victim, bool parry, const AttackerStateInfo& round) {
  if (CGUnit_C* unit = UnitSoundFindUnit(victim)) UnitSoundPlayBlockParry(unit, !parry, &round, unit->GetPosition());
}

void WeaponImpact(uint64_t attacker, uint64_t victim, bool offHand, bool critical) {
  if (CGUnit_C* unit = UnitSoundFindUnit(victim)) UnitSoundPlayWeaponImpact(unit, attacker, critical, offHand);
}

bool WeaponSoundType(uint64_t guid, bool offHand, uint32_t* type) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  return unit && UnitSoundGetWeaponSoundType(unit, offHand, type);
}

}  // namespace

void UnitSoundInitialize() {
  UnitSoundBuildDeathThuds();
  UnitSoundResetRepeatClock();
  CVar_Register("FootstepSounds", nullptr, 0, "1", nullptr, kFootstepSoundsCategory, false, 0);
}

void UnitSoundShutdown() { UnitSoundFreeDeathThuds(); }

void UnitSoundFillSoundWorldHooks(SOUNDWORLDHOOKS* hooks) { hooks->unitPlayEmitterSound = PlayEmitterSound; }

void UnitSoundFillHooks(UNITCLIENTHOOKS* hooks) {
  hooks->playUnitSound = PlayUnitSound;
  hooks->playModelDataSound = PlayModelDataSound;
  hooks->soundMaterial = SoundMaterial;
  hooks->stopSounds = StopSounds;
  hooks->restartSounds = OnUnit<UnitSoundUpdateStandLoop>;
  hooks->unitStopSounds = StopSpellLoop;
  // Living again: the stand loop that stopped at death starts once more.
  hooks->unitClearDeathSounds = OnUnit<UnitSoundUpdateStandLoop>;
  hooks->playFootstepSound = ModelEvent;
  hooks->playFootstepDust = AtPoint<UnitSoundPlayFootstep>;
  hooks->playWaterSplash = AtPoint<UnitSoundPlaySplash>;
  hooks->moveLoopingSounds = AtPoint<UnitSoundMoveLoops>;
  hooks->playerTreadEvent = OnUnit<UnitSoundPlaySpellVisualSound>;
}

void UnitSoundFillCombatHooks(UNITCOMBATHOOKS* hooks) {
  hooks->playBlockParry = BlockParry;
  hooks->playWeaponImpact = WeaponImpact;
  hooks->playCombatSound = UnitSoundPlayCombatSound;
  hooks->getWeaponSoundType = WeaponSoundType;
  hooks->playDeathThud = OnUnit<UnitSoundPlayDeathThud>;
  hooks->stopSpellLoopSound = [](uint64_t guid) { StopSpellLoop(guid, -1); };
  hooks->stopStandLoopSound = OnUnit<UnitSoundStopStandLoop>;
}
