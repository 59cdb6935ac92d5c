// Test support: a component with a body texture on the recording device, its layers
// loaded from written files through the global texture cache, and the shared buffer.
#pragma once

#include <cstring>
#include <string>

#include "CharacterComponentInternal.h"
#include "CharacterComponentTextures.h"
#include "LayerTestFiles.h"
#include "Services/Texture/Test/TextureFixture.h"

// Owns one component for the length of a test. Every handle in its layer slots is a reference the
// fixture releases, so tests put layers in through SetLayer and store null after releasing one
// themselves.
class CompositeFixture : public TextureFixture {
protected:
  void SetUp() override {
    TextureFixture::SetUp();
    CharacterComponentTexturesInitialize();
    // Null slots mean "no layer" to SetLayer and ReleaseAll, so the component is zeroed before
    // anything else touches it.
    memset(&m_component, 0, sizeof(m_component));
    CharacterDescInit(&m_component.m_desc);
    m_component.m_allDirty = 1;
    m_component.m_dirtySections = COMPONENT_DIRTY_ALL_SECTIONS;
    // The texture gets the component as its callback argument; the component therefore has to live
    // until TearDown releases the texture.
    m_component.m_bodyTexture =
        TextureCreateUnique(COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE, GxTex_Rgb565, PIXEL_RGB565,
                            CGxTexFlags(GxTex_LinearMipLinear, 0, 0, 0, 0, 0, 1), &m_component,
                            CharacterComponentTextureCallback, "CharacterBaseSkin", 0);
  }
  // Undoes SetUp in reverse: layers and body texture go before the shared buffer.
  void TearDown() override {
    ReleaseAll();
    HandleRelease(m_component.m_bodyTexture);
    CharacterComponentTexturesDestroy();
    TextureFixture::TearDown();
  }
  // Nulls each slot after releasing it, so tests may call it between cases and TearDown again.
  void ReleaseAll() {
    for (CharacterLayerSet* sets : {m_component.m_variationLayers, m_component.m_sectionLayers}) {
      // The two arrays differ in length; the pointer tells which count applies.
      uint32_t count = sets == m_component.m_variationLayers ? NUM_COMPONENT_VARIATIONS : NUM_COMPONENT_SECTIONS;
      for (uint32_t s = 0; s < count; ++s)
        for (HMIPPEDTEXTURE& t : sets[s].textures) {
          if (t) HandleRelease(t);
          t = nullptr;
        }
    }
  }
  // Writes Data/<name> and loads it through the global cache.
  HMIPPEDTEXTURE Load(const std::string& name, const Bytes& file, EPixelFormat layout = PIXEL_ARGB2565) {
    m_install.Write("Data/" + name, file);
    return TextureCacheLoad(name.c_str(), layout);
  }
  void SetLayer(HMIPPEDTEXTURE& slot, const std::string& name, const Bytes& file,
                EPixelFormat layout = PIXEL_ARGB2565) {
    if (slot) HandleRelease(slot);
    slot = Load(name, file, layout);
    // On failure this leaves SetLayer but not the calling test, which goes on with a null slot.
    ASSERT_TRUE(slot);
  }
  // A skin whose pixels have the colour of their section (SectionColor).
  void SetSkin() {
    SetLayer(m_component.m_variationLayers[COMPONENT_VARIATION_SKIN].textures[0], "Skin.qep", SectionSkin(),
             PIXEL_RGB565);
  }
  static uint16_t Pixel(uint32_t level, uint32_t x, uint32_t y) {
    // Rows have no padding: on level 3 they take 32 * 2 = 64 bytes, so pixel (5, 2) is at byte
    // 138.
    const uint8_t* row = static_cast<const uint8_t*>(CharacterComponentCompositionBits()[level]) +
                         size_t(y) * ((COMPONENT_TEXTURE_SIDE >> level) * 2);
    uint16_t v;
    memcpy(&v, row + x * 2, 2);
    return v;
  }
  // FNV-1a over every level of the shared buffer.
  static uint64_t BufferHash() {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t level = 0; level < COMPONENT_TEXTURE_LEVELS; ++level) {
      uint32_t side = COMPONENT_TEXTURE_SIDE >> level;
      const uint8_t* p = static_cast<const uint8_t*>(CharacterComponentCompositionBits()[level]);
      // Two bytes per pixel, so level 0 adds 131072 bytes.
      for (size_t i = 0; i < size_t(side) * side * 2; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    return h;
  }

  CharacterComponent m_component;
};
