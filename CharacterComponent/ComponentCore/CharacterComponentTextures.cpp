// The body texture: its sections composited in software from the layer textures into the
// shared composition buffer, and the device texture's fill callback that copies from it.
#include <cstring>

#include "CharacterComponentInternal.h"
#include "CharacterComponentTextures.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"
#include "Texture/Mip.h"

const COMPONENTSECTIONRECT g_componentSectionRects[NUM_COMPONENT_SECTIONS] = {
    {0, 0, 128, 64},    {0, 64, 128, 64},    {0, 128, 128, 32},   {128, 0, 128, 64}, {128, 64, 128, 32},
    {128, 96, 128, 64}, {128, 160, 128, 64}, {128, 224, 128, 32}, {0, 160, 128, 32}, {0, 192, 128, 64},
};

namespace {

// What a section draws after the skin, in order: sections 0-7 an underwear layer when
// the item layers below a count are empty, then their item layers; 8 and 9 the face,
// facial hair and hair layers (their skin only for a skin colour with a flagged record).
struct COMPOSITOR {
  bool face;
  int8_t underwearLayer;       // -1: none
  uint8_t underwearUnlessAny;  // the underwear shows while item layers 0 .. this - 1 are empty
  uint8_t itemLayers;
  uint8_t faceLayer;
  uint8_t facialHairLayer;
  uint8_t hairLayer;
};

const COMPOSITOR s_compositors[NUM_COMPONENT_SECTIONS] = {
    {false, -1, 0, 2, 0, 0, 0}, {false, -1, 0, 7, 0, 0, 0}, {false, -1, 0, 1, 0, 0, 0}, {false, 1, 3, 5, 0, 0, 0},
    {false, -1, 0, 5, 0, 0, 0}, {false, 0, 2, 3, 0, 0, 0},  {false, -1, 0, 5, 0, 0, 0}, {false, -1, 0, 1, 0, 0, 0},
    {true, -1, 0, 0, 1, 1, 2},  {true, -1, 0, 0, 0, 0, 1},
};

void** s_compositionBits;
// Set while an update composites: the device's lock during its copies must not
// composite the whole texture again.
bool s_updating;

void DrawLayer(HMIPPEDTEXTURE texture, uint32_t srcX, uint32_t srcY, const COMPONENTSECTIONRECT& rect) {
  if (!texture) return;
  void** bits = MippedTextureGetBits(texture);
  MIPPEDTEXTUREINFO info;
  if (!bits || !MippedTextureGetInfo(texture, &info, 1)) return;
  CharacterComponentBlit(bits, info, srcX, srcY, rect.x, rect.y, rect.width, rect.height);
}

bool SkinBelowBaseCount(const CharacterComponent* component) {
  const COMPONENTSECTIONLIST* list =
      CharacterComponentGetSectionList(component->m_desc.race, component->m_desc.sex, COMPONENT_VARIATION_SKIN);
  int32_t base = list && list->variationCount > 0 ? list->variations[0].baseCount : 0;
  return component->m_desc.skinColor < base;
}

void Composite(const CharacterComponent* component, uint32_t section) {
  const COMPOSITOR& c = s_compositors[section];
  const COMPONENTSECTIONRECT& rect = g_componentSectionRects[section];
  const CharacterLayerSet* variations = component->m_variationLayers;
  const CharacterLayerSet& items = component->m_sectionLayers[section];
  if (!c.face || !SkinBelowBaseCount(component))
    DrawLayer(variations[COMPONENT_VARIATION_SKIN].textures[0], rect.x, rect.y, rect);
  if (c.face) {
    DrawLayer(variations[COMPONENT_VARIATION_FACE].textures[c.faceLayer], 0, 0, rect);
    DrawLayer(variations[COMPONENT_VARIATION_FACIAL_HAIR].textures[c.facialHairLayer], 0, 0, rect);
    DrawLayer(variations[COMPONENT_VARIATION_HAIR].textures[c.hairLayer], 0, 0, rect);
    return;
  }
  if (c.underwearLayer >= 0) {
    bool covered = false;
    for (uint32_t i = 0; i < c.underwearUnlessAny; ++i) covered = covered || items.textures[i];
    if (!covered) DrawLayer(variations[COMPONENT_VARIATION_UNDERWEAR].textures[c.underwearLayer], 0, 0, rect);
  }
  for (uint32_t i = 0; i < c.itemLayers; ++i) DrawLayer(items.textures[i], 0, 0, rect);
}

// Whether the information of every texture of the sets is known (waiting when asked).
bool LayersReady(const CharacterLayerSet* sets, uint32_t count, bool wait) {
  bool ready = true;
  MIPPEDTEXTUREINFO info;
  for (uint32_t s = 0; s < count; ++s)
    for (HMIPPEDTEXTURE texture : sets[s].textures)
      if (texture && !MippedTextureGetInfo(texture, &info, wait)) ready = false;
  return ready;
}

}  // namespace

void** CharacterComponentCompositionBits() { return s_compositionBits; }

void CharacterComponentTexturesInitialize() {
  if (s_compositionBits) return;
  s_compositionBits = TextureAllocMipBits(PIXEL_RGB565, COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE);
  BRASK_ASSERT(s_compositionBits);
  memset(s_compositionBits[0], 0,
         size_t(MipChainSize(COMPONENT_TEXTURE_LEVELS, COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE, PIXEL_RGB565)));
}

void CharacterComponentTexturesDestroy() {
  TextureFreeMipBits(s_compositionBits, PIXEL_RGB565, COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE);
  s_compositionBits = nullptr;
  TextureCacheDestroyGlobal();
}

int32_t CharacterComponentUpdateTextures(CharacterComponent* component, bool wait) {
  CharacterComponentUpdateGeosets(component);
  // Baked looks, and components without a body texture (a refused set-up, a baked
  // texture that failed to load), have nothing to composite into.
  if (component->m_desc.baked || !component->m_bodyTexture) return 1;
  if (!component->m_allDirty && !component->m_dirtySections) return 1;
  int32_t notReady = component->m_allDirty ? 0 : 1;
  if (component->m_variationTexturesDirty || component->m_allDirty) {
    if (!LayersReady(component->m_variationLayers, NUM_COMPONENT_VARIATIONS, wait)) return notReady;
    component->m_variationTexturesDirty = 0;
  }
  if (!LayersReady(component->m_sectionLayers, NUM_COMPONENT_SECTIONS, wait)) return notReady;
  s_updating = true;
  CGxTex* gxTex = TextureGetGxTex(component->m_bodyTexture, 0, nullptr);
  for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) {
    if (!(component->m_dirtySections & 1u << n)) continue;
    Composite(component, n);
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    if (!component->m_allDirty && gxTex)
      GxTexUpdate(gxTex, int32_t(r.x), int32_t(r.y), int32_t(r.x + r.width - 1), int32_t(r.y + r.height - 1), 1);
  }
  if (component->m_allDirty) {
    if (gxTex) GxTexUpdate(gxTex, 0, 0, int32_t(COMPONENT_TEXTURE_SIDE - 1), int32_t(COMPONENT_TEXTURE_SIDE - 1), 1);
    component->m_allDirty = 0;
  }
  component->m_dirtySections = 0;
  s_updating = false;
  return 1;
}

void CharacterComponentTextureCallback(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face,
                                       uint32_t level, void* userArg, uint32_t& pitch, const void*& pixels) {
  auto* component = static_cast<CharacterComponent*>(userArg);
  if (!component) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "userArg", 0, 1);
  if (command == GxTex_Lock) {
    // The device wants the whole texture (new, or lost): composite all of it first.
    if (s_updating) return;
    LayersReady(component->m_variationLayers, NUM_COMPONENT_VARIATIONS, true);
    LayersReady(component->m_sectionLayers, NUM_COMPONENT_SECTIONS, true);
    for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) Composite(component, n);
    component->m_allDirty = 0;
    component->m_dirtySections = 0;
  } else if (command == GxTex_Latch) {
    pitch = width * 2;
    pixels = s_compositionBits && level < COMPONENT_TEXTURE_LEVELS ? s_compositionBits[level] : nullptr;
  }
}
