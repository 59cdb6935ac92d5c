// What the body-texture compositing files share: the sections' rectangles, the shared
// composition buffer and the blit of one layer into it.
#pragma once

#include <cstdint>

#include "TextureCache/TextureCache.h"

struct CharacterComponent;
struct ItemDisplayInfoRec;

// The body texture and the shared buffer: 256 x 256 in 5-6-5, nine levels.
#define COMPONENT_TEXTURE_SIDE 256u
#define COMPONENT_TEXTURE_LEVELS 9u

// A section's rectangle in level 0 of the body texture.
struct COMPONENTSECTIONRECT {
  uint32_t x;
  uint32_t y;
  uint32_t width;
  uint32_t height;
};
extern const COMPONENTSECTIONRECT g_componentSectionRects[];

// The shared buffer's level pointers (null before CharacterComponentTexturesInitialize).
void** CharacterComponentCompositionBits();

// Draws width x height pixels of a layer's mip chain, from (srcX, srcY) of level 0, into
// the shared buffer at (dstX, dstY), for every level the layer has (at most the buffer's),
// halving positions and sizes per level. Layers of pixel layout 9 with alpha blend by
// their 2-bit alpha plane (one bit: covered or not; more: four levels); anything else is
// copied. Reads and writes stay inside both images: a smaller layer draws what it has.
void CharacterComponentBlit(void* const* layerMips, const MIPPEDTEXTUREINFO& info, uint32_t srcX, uint32_t srcY,
                            uint32_t dstX, uint32_t dstY, uint32_t width, uint32_t height);

// Loads the display row's texture component of a region (0-7) into that section's
// layer: the unisex file first, then the one of the component's sex. The same row's
// texture already there is kept.
void CharacterComponentLoadItemLayer(CharacterComponent* component, uint32_t region, const ItemDisplayInfoRec* record,
                                     uint32_t layer);
