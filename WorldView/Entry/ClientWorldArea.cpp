// The world idle step, the game clock's tick and the area check of the active player it runs, and the
// world's calls into the sound layer.
#include "AreaList.h"
#include "AreaListHooks.h"
#include "CGObject_C.h"
#include "ClientWorld.h"
#include "ClientWorldInternal.h"
#include "Evt/EvtApi.h"
#include "GameTime.h"
#include "MapEntity.h"
#include "ObjectMgrClient.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceAmbience.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "Sound/SoundInterfaceZoneMusic.h"
#include "World.h"

namespace {

// The area check acts on every tenth idle call.
const uint32_t kAreaCheckPeriod = 10;
uint32_t s_areaCheckCalls = 0;

// Doodad emitters: the emitter handle travels as the world's opaque pointer.
void* DoodadAddEmitter(uint32_t soundId, const NQuorrel::C3Vector& position) {
  return reinterpret_cast<void*>(uintptr_t(SoundDoodadAddEmitter(int32_t(soundId), position)));
}
void DoodadMoveEmitter(void* handle, const NQuorrel::C3Vector& position) {
  SoundDoodadMoveEmitter(uint32_t(reinterpret_cast<uintptr_t>(handle)), position);
}
void DoodadRemoveEmitter(void* handle) { SoundDoodadRemoveEmitter(uint32_t(reinterpret_cast<uintptr_t>(handle))); }

}  // namespace

void PlayerAreaCheckTick() {
  if (++s_areaCheckCalls < kAreaCheckPeriod) return;
  s_areaCheckCalls = 0;
  if (!ClntObjMgrGetCurrent()) return;
  const CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  // A player the world gave no entity (no map loaded) has no area.
  if (!player || !player->m_worldEntity) return;
  const NQuorrel::C3Vector position = player->GetPosition();
  AreaListUpdate(&position, int32_t(ClientWorldCurrentMap()), static_cast<CMapEntity*>(player->m_worldEntity));
}

int32_t ClientIdleInWorld(const void* data, void*) {
  PlayerAreaCheckTick();
  // The game clock runs on by the real time since the last idle turn.
  if (data) GameTimeUpdate(&static_cast<const EVENT_DATA_IDLE*>(data)->elapsedSec);
  return 1;
}

void ClientWorldInstallSoundHooks() {
  WORLDSOUNDHOOKS sound = {};
  sound.SoundReverbSetZone = SoundReverbSetZone;
  sound.SoundZoneMusicSetZone = SoundZoneMusicSetZone;
  sound.SoundAmbienceSetZone = SoundAmbienceSetZone;
  sound.SoundInterfacePlay3DSound = SoundInterfacePlay3DSound;
  sound.SoundDoodadAddEmitter = DoodadAddEmitter;
  sound.SoundDoodadMoveEmitter = DoodadMoveEmitter;
  sound.SoundDoodadRemoveEmitter = DoodadRemoveEmitter;
  WorldSetSoundHooks(&sound);
}

void ClientWorldRemoveSoundHooks() { WorldSetSoundHooks(nullptr); }
