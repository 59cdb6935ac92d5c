// What the component's own files share: the section lists, the layer loads, the
// module's name buffers and the compositing entry points.
#pragma once

#include <cstdint>

#include "CharacterComponent.h"
#include "Gx/CGxDevice/CGxTypes.h"

class CStatus;
struct CharSectionsRec;
struct CharacterFacialHairStylesRec;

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

// Loads a layer texture through the global texture cache in a pixel layout (PIXEL_RGB565 or PIXEL_ARGB2565);
// a failure is reported on standard error and gives null.
HMIPPEDTEXTURE CharacterComponentLoadTexture(const char* name, EPixelFormat pixelLayout);
void CharacterComponentReleaseLayer(CharacterLayerSet* set, uint32_t layer);

// The status texture loads of the module report into, and a model texture of a file
// (filter linear with the nearest mip, wrapping or clamped); the caller releases it.
CStatus* CharacterComponentStatus();
HTEXTURE CharacterComponentCreateModelTexture(const char* name, bool wrap);

// Geoset group 0 of the current hair style (1 without a CharHairGeosets row), the
// CharacterFacialHairStyles row of the current style (null for none) and its geosets
// of groups 1 to 3.
int32_t CharacterComponentHairGeoset(const CharacterComponent* component);
const CharacterFacialHairStylesRec* CharacterComponentFacialHairRecord(const CharacterComponent* component);
void CharacterComponentApplyFacialHairGeosets(CharacterComponent* component, const CharacterFacialHairStylesRec& rec);

// The module's name buffers (the name being built, and the texture that goes with a
// model), COMPONENT_NAME_CHARS each.
char* CharacterComponentNameBuffer();
char* CharacterComponentTextureNameBuffer();

// The geoset ids a model of the component shows (shown[id] is 1), ids 0 to 1700.
#define CHARACTER_GEOSET_IDS 1701
void CharacterComponentComputeGeosets(const CharacterComponent* component, uint8_t shown[CHARACTER_GEOSET_IDS]);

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
