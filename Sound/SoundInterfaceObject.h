// Object sounds: what units, items, the cursor, loot and spells report of a
// physical event (an item picked up, a weapon striking some material, a parry, a
// swing, a footstep on a terrain, a weapon drawn, a spell fizzling) turned into a
// SoundEntries id through tables built from the client tables at start-up, and
// played. The impact, swing and sheath tables are built by SoundDefinitionsLoad,
// the footstep cache right after it; all are read-only afterwards. Main thread only.
//
// Weapon info is the 3-byte description of a wielded item the unit code hands
// over: byte 0 item class, byte 1 subclass, byte 2 material (a Material id). Null
// stands for the bare hand.
//
// Objects are named by GUID and found in the object mirror.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

enum : uint32_t {
  ITEM_WEAPON = 2,
  ITEM_ARMOR = 4,
  NUM_ITEMSOUNDS = 4,
  NUM_WEAPONMATERIALS = 2,
  NUM_IMPACTSLOTS = 10,
  NUM_SWINGSIZES = 3,
};

// The item sound kinds (ItemGroupSounds columns 1..4).
enum : uint32_t { ITEMSOUND_PICKUP = 0, ITEMSOUND_DROP = 1, ITEMSOUND_USE = 2, ITEMSOUND_FOURTH = 3 };

// ---- Tables (built at start-up; also reachable one by one for tests and fuzzing)
// The builders replace what they built before. Rows that break a table's limits
// are skipped and logged.
void SoundImpactTableBuild();
void SoundSwingTableBuild();
void SoundSheathTableBuild();
void SoundObjectTablesDestroy();
void SoundInterfaceBuildFootstepCache();
void SoundInterfaceDestroyFootstepCache();

// ---- Lookups
// Weapon type (byte 1) and material index (1 when the Material row of byte 2 has
// flag bit 0, else 0); null info gives the unarmed subclass and material 0.
void SoundInterfaceGetWeaponSoundInfo(const uint8_t* info, uint32_t* weaponType, uint32_t* material);
// The sound of a creature footstep id on a TerrainType id, dry or splashing; 0 for none.
int32_t SoundInterfaceGetFootstepSound(int32_t footstepId, int32_t terrainType, bool splash);

// ---- Playing (nothing when a row is missing or an id is 0)
void SoundInterfacePlayItemSound(uint32_t kind, int32_t itemDisplayId);
void SoundInterfacePlayObjectItemSound(uint32_t kind, uint64_t item);
void SoundInterfacePlayWeaponImpactSound(const uint8_t* info, uint32_t impactSlot, bool critical,
                                         const NQuorrel::C3Vector& position);
void SoundInterfacePlayParrySound(const uint8_t* info, const uint8_t* parryingInfo, bool critical,
                                  const NQuorrel::C3Vector& position);
void SoundInterfacePlaySwingSound(uint32_t size, bool critical, const NQuorrel::C3Vector& position, bool halfVolume);
void SoundInterfacePlayShieldImpactSound(const NQuorrel::C3Vector& position);
void SoundInterfacePlayAbsorbSound(const NQuorrel::C3Vector& position);
void SoundInterfacePlaySoundEntryAt(int32_t material, const NQuorrel::C3Vector& position);
void SoundInterfacePlaySheathSound(const uint8_t* info, bool sheathed, const NQuorrel::C3Vector& position);
// loud: a large creature's step, heard from 50 yards instead of 20.
void SoundInterfacePlayFootstepSound(int32_t footstepId, const NQuorrel::C3Vector& position, int32_t terrainType,
                                     bool splash, bool loud);
// A unit's sound: as a looping emitter of the unit when allowed and the definition
// asks for one, else once at the unit. Objects that are not units play nothing.
void SoundInterfacePlayUnitSound(int32_t id, uint64_t unit, int32_t argument, bool emitterAllowed);
