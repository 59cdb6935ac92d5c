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
// The key-bone and camera names (none for game objects and dynamic objects).
OBJECTNAMELIST ObjectKeyBoneNames(uint32_t typeMask);
OBJECTNAMELIST ObjectCameraNames(uint32_t typeMask);
// A key bone's name, or "" beyond the list.
const char* ObjectKeyBoneName(uint32_t index);
