// What the component's own files share: the section lists, the layer loads, the
// module's name buffers and the compositing entry points.
#pragma once

#include <cstdint>

#include "CharacterComponent.h"
#include "Gx/CGxDevice/CGxTypes.h"

struct CharSectionsRec;

// One variation of a race, sex and kind: its records by colour slot.
struct COMPONENTVARIATION {
  int32_t colorCount;  // records of the variation; a colour below it is valid
  int32_t baseCount;   // those whose flags bit 0 is clear
  int32_t slotCount;
  int32_t* recordIds;  // CharSections ids by colour slot, 0 for an empty slot
};

// The variations of one race, sex and kind.
struct COMPONENTSECTIONLIST {
  int32_t variationCount;
  int32_t slotCount;
  COMPONENTVARIATION* variations;
};

// The list of a race, sex and kind; null outside the table.
const COMPONENTSECTIONLIST* CharacterComponentGetSectionList(int32_t race, int32_t sex, int32_t kind);
// The CharSections record of a valid (kind, variation, colour) of the component's
// race and sex, else null.
const CharSectionsRec* CharacterComponentGetSectionRecord(const CharacterComponent* component, int32_t kind,
                                                          int32_t variation, int32_t color);

// Loads a layer texture through the global texture cache in a pixel layout (5 or 9);
// a failure is reported on standard error and gives null.
HMIPPEDTEXTURE CharacterComponentLoadTexture(const char* name, uint32_t pixelLayout);
void CharacterComponentReleaseLayer(CharacterLayerSet* set, uint32_t layer);

// The module's name buffers (the name being built, and the texture that goes with a
// model), CHARACTER_NAME_CHARS each.
char* CharacterComponentNameBuffer();
char* CharacterComponentTextureNameBuffer();

// ---- compositing (CharacterComponentTextures*.cpp) ----
// The shared composition buffer and the compositor and region tables; given back by
// CharacterComponentTexturesDestroy, which also destroys the global texture cache.
void CharacterComponentTexturesInitialize();
void CharacterComponentTexturesDestroy();
// The body texture's fill callback (the component is the user argument).
void CharacterComponentTextureCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face,
                                       uint32_t level, void* userArg, uint32_t& pitch, const void*& pixels);
// Region handler r (0-7) for an item of a component slot: add or remove its texture.
void CharacterComponentItemRegion(CharacterComponent* component, uint32_t region, uint32_t slot,
                                  const ItemDisplayInfoRec* record, bool add);
