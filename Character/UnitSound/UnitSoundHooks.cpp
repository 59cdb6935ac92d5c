// The unit sound module's life and the GUID forms the hook tables reach it by: the
// unit's virtual sound operations reach the unit's or the player's forms here.
#include "ConsoleVar.h"
#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "ObjectFields.h"
#include "PlayerSound.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"

namespace {

const uint32_t kFootstepSoundsCategory = 5;

// Null goes in and comes out as null, so callers can pass a failed lookup straight in.
CGPlayer_C* AsPlayer(CGUnit_C* unit) {
  return unit && unit->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(unit) : nullptr;
}

// The action is a template argument, so a GUID form that needs only the unit is one line. A GUID
// that finds no unit does nothing.
template <void (*Action)(CGUnit_C*)>
void OnUnit(uint64_t guid) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) Action(unit);
}

template <void (*Action)(CGUnit_C*, const NQuorrel::C3Vector&)>
void AtPoint(uint64_t guid, const NQuorrel::C3Vector& point) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) Action(unit, point);
}

}  // namespace

// The terrain and death-thud databases must be loaded by now, because the thud tables are built
// from them here. The footstep setting defaults to "1", on, and UnitSoundPlayFootstep looks it up
// at each audible step.
void UnitSoundInitialize() {
  UnitSoundBuildDeathThuds();
  UnitSoundResetRepeatClock();
  CVar_Register("FootstepSounds", nullptr, 0, "1", nullptr, kFootstepSoundsCategory, false, 0);
}

void UnitSoundShutdown() { UnitSoundFreeDeathThuds(); }

void UnitSoundPlayUnitSoundOf(uint64_t guid, const CreatureSoundDataRec* sounds, uint32_t type, uint32_t force,
                              uint32_t) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  // The player test comes first: a player is also found as a unit and would otherwise get the unit
  // form.
  if (CGPlayer_C* player = AsPlayer(unit))
    PlayerSoundPlayUnitSound(player, sounds, type, force != 0);
  else if (unit)
    UnitSoundPlayUnitSound(unit, sounds, type, force != 0);
}

void UnitSoundPlayModelDataSoundOf(uint64_t guid, const CreatureModelDataRec*) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  if (CGPlayer_C* player = AsPlayer(unit))
    PlayerSoundPlayModelDataSound(player);
  else if (unit)
    UnitSoundPlayModelDataSound(unit);
}

uint32_t UnitSoundMaterialOf(uint64_t guid, const CreatureSoundDataRec* sounds) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  // Once a unit is found, the row passed in is ignored.
  return unit ? UnitSoundGetUnitSoundMaterial(unit) : UnitSoundGetSoundMaterial(sounds);
}

void UnitSoundStopLoopsOf(uint64_t guid) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) {
    UnitSoundStopStandLoop(unit);
    // Spell -1 matches whichever spell started the loop, so no spell id is needed here.
    UnitSoundStopSpellLoop(unit, -1);
  }
}

void UnitSoundUpdateStandLoopOf(uint64_t guid) { OnUnit<UnitSoundUpdateStandLoop>(guid); }

void UnitSoundStopStandLoopOf(uint64_t guid) { OnUnit<UnitSoundStopStandLoop>(guid); }

void UnitSoundStartSpellLoopOf(uint64_t guid, int32_t soundEntry, int32_t spell) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) UnitSoundStartSpellLoop(unit, soundEntry, uint32_t(spell));
}

void UnitSoundStopSpellLoopOf(uint64_t guid, int32_t spell) {
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) UnitSoundStopSpellLoop(unit, spell);
}

void UnitSoundOnModelEventOf(uint64_t guid, uint32_t tag) {
  // The lowest byte is the first character: 0x31444624 unpacks to "$FD1". The trailing 0 makes it
  // a C string.
  const char key[5] = {char(tag), char(tag >> 8), char(tag >> 16), char(tag >> 24), 0};
  if (CGUnit_C* unit = UnitSoundFindUnit(guid)) UnitSoundOnModelEvent(unit, key);
}

void UnitSoundPlayFootstepOf(uint64_t guid, const NQuorrel::C3Vector& point) {
  AtPoint<UnitSoundPlayFootstep>(guid, point);
}

void UnitSoundPlaySplashOf(uint64_t guid, const NQuorrel::C3Vector& point) {
  AtPoint<UnitSoundPlaySplash>(guid, point);
}

void UnitSoundMoveLoopsOf(uint64_t guid, const NQuorrel::C3Vector& position) {
  AtPoint<UnitSoundMoveLoops>(guid, position);
}

void UnitSoundPlaySpellVisualSoundOf(uint64_t guid) { OnUnit<UnitSoundPlaySpellVisualSound>(guid); }

void UnitSoundPlayBlockParryOf(uint64_t victim, bool parry, const AttackerStateInfo& round) {
  // The hook says parry where the callee asks for blocked, hence the negation. A parry may ring
  // with the main hand's weapon, a block does not.
  if (CGUnit_C* unit = UnitSoundFindUnit(victim)) UnitSoundPlayBlockParry(unit, !parry, &round, unit->GetPosition());
}

void UnitSoundPlayWeaponImpactOf(uint64_t attacker, uint64_t victim, bool offHand, bool critical) {
  // The two signatures order their arguments differently: attacker and victim change places, and
  // so do offHand and critical. Both pairs share a type, so the compiler would accept a mix-up.
  if (CGUnit_C* unit = UnitSoundFindUnit(victim)) UnitSoundPlayWeaponImpact(unit, attacker, critical, offHand);
}

bool UnitSoundGetWeaponSoundTypeOf(uint64_t guid, bool offHand, uint32_t* type) {
  CGUnit_C* unit = UnitSoundFindUnit(guid);
  // The out value is written only when the result is true; otherwise the caller's value stays as
  // it was.
  return unit && UnitSoundGetWeaponSoundType(unit, offHand, type);
}

void UnitSoundPlayDeathThudOf(uint64_t guid) { OnUnit<UnitSoundPlayDeathThud>(guid); }
