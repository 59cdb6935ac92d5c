// Character descriptions and components: the section lists, the free list and the
// appearance choices.
#include "CharacterComponent.h"

#include <cstring>

#include "CharacterComponentInternal.h"

void CharacterDescInit(CharacterDesc* desc) {
  desc->race = 0;
  desc->sex = 0;
  desc->hairColor = 0;
  desc->skinColor = 0;
  desc->reserved = 0;
  desc->face = 0;
  desc->facialHairStyle = 0;
  desc->hairStyle = 0;
  desc->hModel = nullptr;
  desc->baked = 0;
  desc->bakedTextureName[0] = '\0';
  // Group 7 (ears) shows its second variant by default.
  for (int32_t g = 0; g < NUM_CHARACTER_GEOSET_GROUPS; ++g) desc->geosets[g] = g * 100 + 1;
  desc->geosets[7] = 702;
}
