// The animation, key-bone and camera vocabularies objects give their models: the
// index is the id the objects ask for, the name the one a model file gives it.
// Game objects and dynamic objects have their own animation lists; every other
// type shares the full list with the key bones and the cameras.
#pragma once

#include <cstdint>

struct OBJECTNAMELIST {
  const char* const* names;
  uint32_t count;
};

// The animation names of an object of a type mask (bits 0x20 and 0x40 choose).
OBJECTNAMELIST ObjectAnimationNames(uint32_t typeMask);
// Their count, inline for the check of every request.
#define OBJECT_GAMEOBJECT_ANIMATIONS 14u
#define OBJECT_DYNAMICOBJECT_ANIMATIONS 3u
#define OBJECT_ANIMATIONS 170u
inline uint32_t ObjectAnimationCount(uint32_t typeMask) {
  if (typeMask & 0x20) return OBJECT_GAMEOBJECT_ANIMATIONS;
  if (typeMask & 0x40) return OBJECT_DYNAMICOBJECT_ANIMATIONS;
  return OBJECT_ANIMATIONS;
}
// The key-bone and camera names (none for game objects and dynamic objects).
OBJECTNAMELIST ObjectKeyBoneNames(uint32_t typeMask);
OBJECTNAMELIST ObjectCameraNames(uint32_t typeMask);
// A key bone's name, or "" beyond the list.
const char* ObjectKeyBoneName(uint32_t index);
