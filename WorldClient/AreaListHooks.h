// What the world calls in the layers above it: the sound layer's zone sounds,
// one-shot sounds and doodad emitters, and the game interface's zone texts. The
// shell fills both tables when the world is set up; an entry left null does nothing
// (no sound, no text). Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CDataStore;

struct WORLDSOUNDHOOKS {
  void (*SoundReverbSetZone)(int32_t normalId, int32_t underwaterId);
  void (*SoundZoneMusicSetZone)(int32_t zoneMusicId, int32_t introId);
  void (*SoundAmbienceSetZone)(int32_t soundAmbienceId);
  bool (*SoundInterfacePlay3DSound)(int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex, float scale);
  // A looping positioned sound: its handle (non-zero), moving it, removing it.
  uint32_t (*SoundDoodadAddEmitter)(uint32_t soundId, const NQuorrel::C3Vector& position);
  void (*SoundDoodadMoveEmitter)(uint32_t handle, const NQuorrel::C3Vector& position);
  void (*SoundDoodadRemoveEmitter)(uint32_t handle);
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

// The zone update goes through this sender, null restoring ClientServices_SendMessage
// (tests watch the messages).
void AreaListSetSender(int32_t (*send)(CDataStore* msg));
