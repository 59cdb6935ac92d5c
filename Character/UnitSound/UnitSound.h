// Unit sounds: the sounds a unit makes from its CreatureSoundData row (sixteen
// sound types with their channel, chance and repeat delay, the "$FD1".."$FD4"
// model-event sounds, the stand loop and the sound material), its footsteps, its
// death thud by size and ground, the ring of a parried or blocked blow, weapon
// impacts, looping spell sounds and the splash of wading. Players override the
// unit sound, the model data sound and the sound material (PlayerSound.h).
//
// The object layer and the sound layer reach this code through their hook tables,
// which the program fills with the GUID forms below; the sound layer's emitter
// callback is installed by UnitSoundInitialize. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CGUnit_C;
struct AttackerStateInfo;
struct CreatureModelDataRec;
struct CreatureSoundDataRec;

enum : uint32_t {
  NUM_UNITSOUNDTYPES = 16,
  // The footstep type: never played as a unit sound.
  UNITSOUND_FOOTSTEP = 8,
  // The type a model's "$FDX" event plays, with a repeat delay.
  UNITSOUND_FIDGET = 6,
};

// ---- Life (world entry and leave)
// Builds the death-thud tables, installs the sound layer's emitter callback,
// restarts the repeat clock of every type and registers FootstepSounds.
void UnitSoundInitialize();
// Frees the death-thud tables and removes the emitter callback.
void UnitSoundShutdown();

// ---- The sound types
// The type's sound of a sound row; 0 for no row or type 7. Types above 15 are fatal.
int32_t UnitSoundGetSoundId(const CreatureSoundDataRec* sounds, uint32_t type);
// The "$FD" sound of an index 0..3 (column 14 + index); 0 for no row or another index.
int32_t UnitSoundGetFootstepSoundId(const CreatureSoundDataRec* sounds, uint32_t index);
// The channel a type plays on.
uint32_t UnitSoundGetChannel(uint32_t type);
// Whether a roll of 0..100 passes the type's chance (chance at least the roll).
bool UnitSoundChanceAllows(uint32_t type, uint32_t roll);
// Rolls 0..100 with the module's generator against the type's chance.
bool UnitSoundRollChance(uint32_t type);
// True when the type's next allowed time has passed; in every case the next allowed
// time becomes now + the type's repeat delay. One clock per type, shared by all units.
bool UnitSoundCheckRepeatDelay(uint32_t type);

// ---- A unit's sounds
// Type 8 plays nothing; unless forced the chance is rolled; then the repeat delay.
void UnitSoundPlayUnitSound(CGUnit_C* unit, const CreatureSoundDataRec* sounds, uint32_t type, bool force);
// The model data's foley material sound at the unit (nothing without model data).
void UnitSoundPlayModelDataSound(CGUnit_C* unit);
// Material index 0, 1, 2, 3 of the sound row gives 0, 8, 7, 9; anything else 0.
uint32_t UnitSoundGetSoundMaterial(const CreatureSoundDataRec* sounds);
// The sound material of a unit or player (a player's from its chest armour).
uint32_t UnitSoundGetUnitSoundMaterial(const CGUnit_C* unit);
// A model's "$FD1".."$FD9" and "$FDX" events (key: the event's four characters).
void UnitSoundOnModelEvent(CGUnit_C* unit, const char* key);
// A footstep at a point, then the model data sound.
void UnitSoundPlayFootstep(CGUnit_C* unit, const NQuorrel::C3Vector& point);
// The race's splash sound at a point (the unit wades in or out).
void UnitSoundPlaySplash(CGUnit_C* unit, const NQuorrel::C3Vector& point);
// The unit's size class 0..4; -1 for a unit without a valid one.
int32_t UnitSoundGetMonsterSizeClass(const CGUnit_C* unit);
// The thud of a dying unit by its size class and the ground it falls on.
void UnitSoundPlayDeathThud(CGUnit_C* unit);

// ---- Looping sounds (doodad emitters at the unit's position)
void UnitSoundStartSpellLoop(CGUnit_C* unit, int32_t soundEntry, uint32_t spell);
// Spell -1 stops any spell loop.
void UnitSoundStopSpellLoop(CGUnit_C* unit, int32_t spell);
void UnitSoundStartStandLoop(CGUnit_C* unit);
void UnitSoundStopStandLoop(CGUnit_C* unit);
// Stopped while the unit's health is 0 or less, else started.
void UnitSoundUpdateStandLoop(CGUnit_C* unit);
// Both loops follow the unit.
void UnitSoundMoveLoops(CGUnit_C* unit, const NQuorrel::C3Vector& position);

// ---- Combat
// The unit parried (blocked false) or blocked the round's blow.
void UnitSoundPlayBlockParry(CGUnit_C* unit, bool blocked, const AttackerStateInfo* round,
                             const NQuorrel::C3Vector& point);
// The attacker's weapon in a hand striking the victim's sound material.
void UnitSoundPlayWeaponImpact(CGUnit_C* victim, uint64_t attacker, bool critical, bool offHand);
// A sound id on the impact channel.
void UnitSoundPlayCombatSound(int32_t sound, const NQuorrel::C3Vector& point);
// The swing-sound type of a hand's weapon (0 for an empty hand); false for a hand
// holding no weapon or a subclass without a row.
bool UnitSoundGetWeaponSoundType(const CGUnit_C* unit, bool offHand, uint32_t* out);

// ---- By GUID, for the hook tables: the unit or player of the GUID, and nothing
// (false, or the row's material) when there is none.
// The unit's sound of a type (force nonzero skips the chance) in the unit's or
// the player's form; the model data's sound (the unit's own model data).
void UnitSoundPlayUnitSoundOf(uint64_t guid, const CreatureSoundDataRec* sounds, uint32_t type, uint32_t force,
                              uint32_t value);
void UnitSoundPlayModelDataSoundOf(uint64_t guid, const CreatureModelDataRec* modelData);
// The unit's material; without a unit, the sound row's.
uint32_t UnitSoundMaterialOf(uint64_t guid, const CreatureSoundDataRec* sounds);
// The stand loop and any spell loop stopped.
void UnitSoundStopLoopsOf(uint64_t guid);
void UnitSoundUpdateStandLoopOf(uint64_t guid);
void UnitSoundStopStandLoopOf(uint64_t guid);
// A kit's looping sound becomes the unit's spell loop; spell -1 stops any.
void UnitSoundStartSpellLoopOf(uint64_t guid, int32_t soundEntry, int32_t spell);
void UnitSoundStopSpellLoopOf(uint64_t guid, int32_t spell);
// A model event by its tag (the event's four characters in a word).
void UnitSoundOnModelEventOf(uint64_t guid, uint32_t tag);
void UnitSoundPlayFootstepOf(uint64_t guid, const NQuorrel::C3Vector& point);
void UnitSoundPlaySplashOf(uint64_t guid, const NQuorrel::C3Vector& point);
void UnitSoundMoveLoopsOf(uint64_t guid, const NQuorrel::C3Vector& position);
// The active player's tread: its spell visual's sound.
void UnitSoundPlaySpellVisualSoundOf(uint64_t guid);
// The victim's parry (or block) of the round's blow at its place.
void UnitSoundPlayBlockParryOf(uint64_t victim, bool parry, const AttackerStateInfo& round);
void UnitSoundPlayWeaponImpactOf(uint64_t attacker, uint64_t victim, bool offHand, bool critical);
bool UnitSoundGetWeaponSoundTypeOf(uint64_t guid, bool offHand, uint32_t* type);
void UnitSoundPlayDeathThudOf(uint64_t guid);
