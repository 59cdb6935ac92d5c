// What the world calls in the layers above it: the sound layer's zone sounds,
// one-shot sounds and doodad emitters, and the game interface's zone texts. The
// shell fills both tables when the world is set up; an entry left null does nothing
// (no sound, no text). Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct WORLDSOUNDHOOKS {
  void (*SoundReverbSetZone)(int32_t normalId, int32_t underwaterId);
  void (*SoundZoneMusicSetZone)(int32_t zoneMusicId, int32_t introId);
  void (*SoundAmbienceSetZone)(int32_t soundAmbienceId);
  bool (*SoundInterfacePlay3DSound)(int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex, float scale);
  // A looping positioned sound: its handle (non-null), moving it, removing it.
  void* (*SoundDoodadAddEmitter)(uint32_t soundId, const NQuorrel::C3Vector& position);
  void (*SoundDoodadMoveEmitter)(void* handle, const NQuorrel::C3Vector& position);
  void (*SoundDoodadRemoveEmitter)(void* handle);
};

struct WORLDGAMEUIHOOKS {
  // Texts may be null (none).
  void (*GameUISetZoneText)(int32_t zoneId, const char* zoneText, const char* subzoneText, const char* zoneName,
                            int32_t inMapObj);
  void (*GameUISetMinimapZoneText)(const char* text);
};

// Copy the table; null restores the empty one.
void WorldSetSoundHooks(const WORLDSOUNDHOOKS* hooks);
void WorldSetGameUIHooks(const WORLDGAMEUIHOOKS* hooks);
const WORLDSOUNDHOOKS& WorldSoundHooks();
const WORLDGAMEUIHOOKS& WorldGameUIHooks();
