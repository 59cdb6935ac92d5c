// What area effects need of the code above the object layer: the spell visuals'
// ground effects, sounds and camera shakes, as one table of functions the shell
// installs. Every entry may be null: the effect, sound or shake is then skipped.
// Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct Sound;

struct DYNAMICOBJECTCLIENTHOOKS {
  // A ground effect of one of the six ground-effect models over a radius, and its
  // end (it finishes and its handle is no longer used).
  void* (*createGroundEffect)(const NQuorrel::C3Vector& position, float radius, uint32_t spell, uint32_t model,
                              int32_t parameter);
  void (*releaseGroundEffect)(void* effect);
  // A sound entry looping at the object (its fade-in in seconds, the entry's file:
  // -1 any), a sound of the OS sound layer, which the object stops with a fade.
  Sound* (*playObjectSound)(uint64_t guid, uint32_t sound, float fadeInSeconds, int32_t fileIndex);
  // The model events: a sound by name at a position, a camera shake by id.
  void (*playSoundByName)(const char* name, const NQuorrel::C3Vector& position);
  void (*cameraShake)(int32_t shake, const NQuorrel::C3Vector& position);
};
// Installs the table (copied); null restores the empty one.
void DynamicObjectClientSetHooks(const DYNAMICOBJECTCLIENTHOOKS* hooks);
const DYNAMICOBJECTCLIENTHOOKS& DynamicObjectClientHooks();
