// The character component dressing a corpse's body: the one the units use.
// CorpseComponent.cpp implements it on the character component; until the character
// appearance is started and the renderer's models are in use no component is made,
// and a corpse lies undressed. A test links a recording double in its place
// (TestSupport/CorpseComponent). Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"

// The look of the dead character.
struct CORPSECHARDESC {
  uint8_t race;
  uint8_t gender;
  uint8_t skin;
  uint8_t face;
  uint8_t hairStyle;
  uint8_t hairColor;
  uint8_t facialHair;
};

// A component composing the body's textures and attachments on the model (it takes
// a reference of its own), null when none is made; and its release.
void* CorpseComponentCreate(HMODEL model, const CORPSECHARDESC& desc);
void CorpseComponentFree(void* component);
// An item display worn in an equipment slot, and a weapon model attached for a slot
// (the item's attachment kind, whether it is a shield).
void CorpseComponentSetItemDisplay(void* component, uint32_t slot, uint32_t displayId);
void CorpseComponentAddItemModel(void* component, HMODEL model, uint32_t displayId, uint32_t slot, uint32_t attachKind,
                                 bool shield);
// Whether the composed textures are finished (false while they are being made).
bool CorpseComponentUpdateTextures(void* component);
