// Player sounds: the player's own forms of the unit sound (its own chances, the
// active player's voice channel), the sound of its chest armour's material and
// the sound material footsteps and impacts read, and the sound of the spell
// visual a unit shows at the "$TRD" model event. Main thread only.
#pragma once

#include <cstdint>

class CGPlayer_C;
class CGUnit_C;
struct CreatureSoundDataRec;

// Whether a roll of 0..100 passes the player's chance of the type.
bool PlayerSoundChanceAllows(uint32_t type, uint32_t roll);
// Rolls 0..100 with the module's generator against the player's chance of the type.
// Types above 15 are fatal.
bool PlayerSoundRoll(uint32_t type);

void PlayerSoundPlayUnitSound(CGPlayer_C* player, const CreatureSoundDataRec* sounds, uint32_t type, bool force);
// The chest armour's Material sound at the player.
void PlayerSoundPlayModelDataSound(CGPlayer_C* player);
// 0 without chest armour, else 2 or 1 by the Material flags, or 0.
uint32_t PlayerSoundGetSoundMaterial(const CGPlayer_C* player);
// The sound of the spell visual of the unit's current spell, raised by 1.0.
void UnitSoundPlaySpellVisualSound(CGUnit_C* unit);
