// The emitter table: positions grouped by sound id, one looping sound per id at
// its position nearest to the listener, at most four ids sounding.
#include "Sound/SoundInterfaceDoodad.h"

#include <cmath>

#include "Evt/EvtApi.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundDefinitions.h"

using NQuorrel::C3Vector;

namespace {

struct EMITTERSLOT {
  C3Vector positions[SOUNDDOODAD_POSITIONS];
  uint8_t used[SOUNDDOODAD_POSITIONS];
  uint8_t moved[SOUNDDOODAD_POSITIONS];
  // 0 free; the SoundEntries id; its negation once the sound failed to start.
  int32_t soundId;
  Sound* instance;
  int32_t currentIndex;
};

EMITTERSLOT s_slots[SOUNDDOODAD_SLOTS];

const float kFadeSeconds = 3.0f;

// Positions from damaged placements that are no finite point are kept out.
bool IsFinite(const C3Vector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

float DistanceSq(const C3Vector& a, const C3Vector& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

// The slot and position of a handle; false for one that decodes to neither.
bool Decode(uint32_t handle, EMITTERSLOT** slot, uint32_t* index) {
  const uint32_t slotPart = handle >> 16;
  const uint32_t indexPart = handle & 0xFFFFu;
  if (slotPart < 1 || slotPart > SOUNDDOODAD_SLOTS || indexPart >= SOUNDDOODAD_POSITIONS) return false;
  *slot = &s_slots[slotPart - 1];
  *index = indexPart;
  return true;
}

void FadeOut(EMITTERSLOT* slot) {
  if (!slot->instance) return;
  OsSoundStopWithFade(slot->instance, kFadeSeconds);
  slot->instance = nullptr;
}

// The position index the new position takes in the slot: the first unused one,
// else the first used one farther from the listener; -1 when all are nearer.
int32_t FindIndex(const EMITTERSLOT& slot, const C3Vector& position) {
  for (uint32_t i = 0; i < SOUNDDOODAD_POSITIONS; ++i)
    if (!slot.used[i]) return int32_t(i);
  C3Vector listener;
  OsSoundGetListenerPosition(&listener);
  const float distance = DistanceSq(position, listener);
  for (uint32_t i = 0; i < SOUNDDOODAD_POSITIONS; ++i)
    if (DistanceSq(slot.positions[i], listener) > distance) return int32_t(i);
  return -1;
}

// The slot for the id and the index within it; false when the id is refused or
// there is no room.
bool SoundDoodadFindSlot(int32_t soundId, const C3Vector& position, uint32_t* slotIndex, uint32_t* index) {
  int32_t freeSlot = -1;
  for (uint32_t s = 0; s < SOUNDDOODAD_SLOTS; ++s) {
    EMITTERSLOT& slot = s_slots[s];
    if (slot.soundId == -soundId) return false;
    if (slot.soundId == soundId) {
      const int32_t i = FindIndex(slot, position);
      if (i < 0) return false;
      *slotIndex = s;
      *index = uint32_t(i);
      return true;
    }
    if (slot.soundId == 0 && freeSlot < 0) freeSlot = int32_t(s);
  }
  if (freeSlot < 0) return false;
  EMITTERSLOT& slot = s_slots[freeSlot];
  for (uint8_t& used : slot.used) used = 0;
  slot.soundId = soundId;
  *slotIndex = uint32_t(freeSlot);
  *index = 0;
  return true;
}

// Starts the slot's sound at the position; false (and the id refused) when it
// cannot start.
bool StartSound(EMITTERSLOT* slot, uint32_t index) {
  SOUNDDEFINITION* def = SoundDefinitionGet(uint32_t(slot->soundId));
  // The table keeps the sound, so the OS layer only stops it when its stream ends.
  Sound* sound = def ? OsSoundPlayLooping3D(0, def->PickFile(false, nullptr, -1), ISOUNDFLAG_KEEP, 0, true) : nullptr;
  if (sound) {
    def->ApplyVolume(sound, 1.0f);
    def->Apply3D(sound, slot->positions[index]);
    if (!OsSoundSetPaused(sound, false)) OsSoundReleaseChannel(&sound);
  }
  if (!sound) {
    slot->soundId = -slot->soundId;
    return false;
  }
  def->ApplyReverb(sound);
  slot->instance = sound;
  slot->moved[index] = 0;
  slot->currentIndex = int32_t(index);
  return true;
}

// Places (or starts) the slot's sound at its nearest position; true when it sounds.
bool SoundDoodadUpdateSlot(EMITTERSLOT* slot, const C3Vector& listener) {
  if (slot->soundId <= 0) return false;
  int32_t nearest = -1;
  float best = 0.0f;
  for (uint32_t i = 0; i < SOUNDDOODAD_POSITIONS; ++i) {
    if (!slot->used[i]) continue;
    const float d = DistanceSq(slot->positions[i], listener);
    if (nearest < 0 || d < best) {
      nearest = int32_t(i);
      best = d;
    }
  }
  if (nearest < 0) return false;
  if (slot->instance) {
    if (slot->moved[nearest] || nearest != slot->currentIndex) {
      OsSoundSetPosition(slot->instance, slot->positions[nearest], nullptr);
      slot->moved[nearest] = 0;
      slot->currentIndex = nearest;
    }
  } else if (!StartSound(slot, uint32_t(nearest))) {
    return false;
  }
  return OsSoundIsPlaying(slot->instance) && !OsSoundIsOutOfRange(slot->instance);
}

}  // namespace

uint32_t SoundDoodadAddEmitter(int32_t soundId, const C3Vector& position) {
  if (soundId <= 0 || !IsFinite(position)) return 0;
  uint32_t s = 0, index = 0;
  if (!SoundDoodadFindSlot(soundId, position, &s, &index)) return 0;
  EMITTERSLOT& slot = s_slots[s];
  slot.positions[index] = position;
  slot.used[index] = 1;
  slot.moved[index] = 1;
  slot.currentIndex = -1;
  return (s + 1) * 65536u + index;
}

void SoundDoodadRemoveEmitter(uint32_t handle) {
  EMITTERSLOT* slot;
  uint32_t index;
  if (!Decode(handle, &slot, &index)) return;
  slot->used[index] = 0;
  for (uint8_t used : slot->used)
    if (used) return;
  slot->soundId = 0;
  FadeOut(slot);
}

void SoundDoodadMoveEmitter(uint32_t handle, const C3Vector& position) {
  EMITTERSLOT* slot;
  uint32_t index;
  if (!Decode(handle, &slot, &index) || !IsFinite(position)) return;
  const C3Vector& stored = slot->positions[index];
  slot->used[index] = 1;
  slot->moved[index] = stored.x != position.x || stored.y != position.y || stored.z != position.z;
  slot->positions[index] = position;
}

int32_t SoundDoodadGetSoundId(uint32_t handle) {
  EMITTERSLOT* slot;
  uint32_t index;
  return Decode(handle, &slot, &index) ? slot->soundId : 0;
}

void SoundDoodadInitialize() { EventRegister(EVENT_ID_IDLE, SoundDoodadOnIdle); }

void SoundDoodadShutdown() {
  EventUnregister(EVENT_ID_IDLE, SoundDoodadOnIdle);
  for (EMITTERSLOT& slot : s_slots) {
    OsSoundReleaseChannel(&slot.instance);
    slot.soundId = 0;
  }
}

int32_t SoundDoodadOnIdle(const void*, void*) {
  C3Vector listener;
  OsSoundGetListenerPosition(&listener);
  uint32_t sounding = 0;
  for (EMITTERSLOT& slot : s_slots) {
    if (sounding < SOUNDDOODAD_MAX_SOUNDING) {
      if (SoundDoodadUpdateSlot(&slot, listener)) ++sounding;
    } else {
      // Its id stays: it may sound again once a lower slot falls silent.
      FadeOut(&slot);
    }
  }
  return 1;
}
