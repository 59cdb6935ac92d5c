// Looping sounds of placed things: map doodads, animated game objects and units
// whose sound is an emitter. Positions are grouped by sound id (up to 256 each,
// 32 ids); each id plays one looping 3-D sound at its position nearest to the
// listener, and at most four ids sound at once, so the channel use stays bounded
// however many things are placed. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

enum : uint32_t {
  SOUNDDOODAD_SLOTS = 32,
  SOUNDDOODAD_POSITIONS = 256,
  SOUNDDOODAD_MAX_SOUNDING = 4,
};

// A handle is (slot + 1) * 65536 + position index; 0 is no emitter. Operations on
// handles that do not decode to a slot and a position do nothing.
//
// The handle of a new position for the sound id, or 0 for an id of 0 or below, an
// id refused because its sound could not start, no room, or a position that is no
// finite point.
uint32_t SoundDoodadAddEmitter(int32_t soundId, const NQuorrel::C3Vector& position);
// Frees the position; the last one of its id fades the sound out and frees the slot.
void SoundDoodadRemoveEmitter(uint32_t handle);
// A position that is no finite point leaves the stored one.
void SoundDoodadMoveEmitter(uint32_t handle, const NQuorrel::C3Vector& position);
// The id of the handle's slot: 0 for an invalid handle, negative while refused.
int32_t SoundDoodadGetSoundId(uint32_t handle);

// Entering and leaving the world: the idle update runs between them; leaving
// releases every sound at once and frees every slot.
void SoundDoodadInitialize();
void SoundDoodadShutdown();
// The idle handler: places and starts the sounds by the listener's position.
int32_t SoundDoodadOnIdle(const void* data, void* param);
