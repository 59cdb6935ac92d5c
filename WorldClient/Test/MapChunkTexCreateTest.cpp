/*
 * Checks how a map chunk gets its textures on a test graphics device: alpha textures for blended
 * layers, a shadow texture, and the one combined texture of the terrain shader path. The fixture
 * holds the chunk, its area and the source byte maps. A test calls the create functions on them,
 * then runs a texture's own fill callback to read pixels back. CMap::s_enableTerrainShader picks
 * the path; it is static, so TearDown has to reset it after handing back layers and textures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChunkLayer.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapChunkCreate.h"
#include "MapChunkTex.h"
#include "MapChunkTexCreate.h"
#include "MapMemInternal.h"
#include "TestGxDevice.h"
#include "World.h"

namespace {

class MapChunkTexCreateTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    // Makes texture ids 0 and 1 valid. The death test passes 2 to hit the bound.
    m_area.m_texIdCount = 2;
    // 64 x 64 texels at 4 bits take 2048 bytes; at 1 bit, as in the shadow map below, 512.
    m_alpha.assign(2048, 0x5A);
    m_shadow.assign(512, 0);
  }
  void TearDown() override {
    // What the chunk purge does with the textures.
    for (uint32_t i = 0; i < m_chunk.m_nLayers; ++i) {
      CChunkLayer* layer = m_chunk.m_layerList[i];
      // The texture goes back before its layer is freed, because the pointer to it lives in the
      // layer.
      if (layer->m_alphaTexture) ReleaseAlphaTexture(layer->m_alphaTexture);
      layer->m_alphaTexture = nullptr;
      CMap::FreeChunkLayer(layer);
      m_chunk.m_layerList[i] = nullptr;
    }
    m_chunk.m_nLayers = 0;
    for (CGxTex** t : {&m_chunk.m_shadowGxTexture, &m_chunk.m_shaderGxTexture}) {
      if (*t) ReleaseShadowTexture(*t);
      *t = nullptr;
    }
    CMap::s_enableTerrainShader = 0;
    MapMemDestroyPools();
    DestroyChunkTextures();
    GxDeviceFixture::TearDown();
  }

  // Runs the texture's fill as the device would and returns its pixels.
  std::vector<uint32_t> Fill(CGxTex* texture) {
    uint32_t pitch = 0;
    const void* pixels = nullptr;
    texture->m_userFunc(GxTex_Latch, texture->m_width, texture->m_height, 0, 0, texture->m_userArg, pitch, pixels);
    // Four bytes a pixel with no padding (64 texels give 256) is what lets the image be copied
    // below as one run of words.
    EXPECT_EQ(texture->m_width * 4, pitch);
    const auto* p = static_cast<const uint32_t*>(pixels);
    return std::vector<uint32_t>(p, p + texture->m_width * texture->m_height);
  }

  CMapArea m_area;
  CMapChunk m_chunk;
  std::vector<uint8_t> m_alpha, m_shadow;
};

}  // namespace

TEST_F(MapChunkTexCreateTest, FixedFunctionLayersGetAlphaTexturesOnlyWithAlphaMaps) {
  // Both values overflow 16 bits on purpose: 0x10003 must be stored as 0x3 and 0x1FFFF as 0xFFFF.
  MapChunkCreateLayer(&m_chunk, &m_area, 1, 0x10000 | 0x3, 0x1FFFF, nullptr);
  MapChunkCreateLayer(&m_chunk, &m_area, 0, CHUNK_LAYER_FLAG_ALPHA, 7, m_alpha.data());
  ASSERT_EQ(2u, m_chunk.m_nLayers);
  CChunkLayer* base = m_chunk.m_layerList[0];
  EXPECT_EQ(0x3u, base->m_flags) << "the low 16 bits are kept";
  EXPECT_EQ(0xFFFFu, base->m_effect);
  EXPECT_EQ(nullptr, base->m_alphaTexture) << "flag 0x100 clear: no alpha texture";
  EXPECT_EQ(&m_chunk, base->m_chunk);

  CChunkLayer* blended = m_chunk.m_layerList[1];
  ASSERT_NE(nullptr, blended->m_alphaTexture);
  EXPECT_EQ(blended, blended->m_alphaTexture->m_userArg);
  EXPECT_NE(nullptr, m_device->TexLevels(blended->m_alphaTexture)) << "filled at once";
  EXPECT_EQ(ChunkTexSize(CWorld::s_alphaMapLevel), blended->m_alphaTexture->m_width);
  std::vector<uint32_t> px = Fill(blended->m_alphaTexture);
  EXPECT_EQ(0xA0FFFFFFu, px[0]) << "0x5A: the low nibble first";

  m_shadow[0] = 0x01;
  MapChunkCreateShadow(&m_chunk, m_shadow.data());
  EXPECT_EQ(m_shadow.data(), m_chunk.m_shadowMap);
  ASSERT_NE(nullptr, m_chunk.m_shadowGxTexture);
  EXPECT_EQ(0xFFFFFFFFu, Fill(m_chunk.m_shadowGxTexture)[0]);
}

// A map of zeros mixes nothing in: its layer is marked as drawn nowhere and neither it
// nor such a shadow gets a texture; one set byte, the last, is enough for one.
TEST_F(MapChunkTexCreateTest, MapsOfZerosGetNoTextures) {
  MapChunkCreateLayer(&m_chunk, &m_area, 0, 0, 0, nullptr);
  for (bool lastSet : {false, true}) {
    std::vector<uint8_t> alpha(2048, 0), shadow(512, 0);
    // 0x10 sets the high nibble of the last alpha byte, which is the last texel, so a scan that
    // stops early would take the map for zeros.
    alpha.back() = shadow.back() = lastSet ? 0x10 : 0;
    MapChunkCreateLayer(&m_chunk, &m_area, 1, CHUNK_LAYER_FLAG_ALPHA, 0, alpha.data());
    CChunkLayer* layer = m_chunk.m_layerList[m_chunk.m_nLayers - 1];
    EXPECT_EQ(!lastSet, layer->m_alphaZero);
    EXPECT_EQ(lastSet, layer->m_alphaTexture != nullptr);
    MapChunkCreateShadow(&m_chunk, shadow.data());
    EXPECT_EQ(shadow.data(), m_chunk.m_shadowMap) << "kept for the shader path's texture";
    EXPECT_EQ(lastSet, m_chunk.m_shadowGxTexture != nullptr);
  }
  EXPECT_FALSE(m_chunk.m_layerList[0]->m_alphaZero) << "no alpha map: drawn whole";
}

TEST_F(MapChunkTexCreateTest, ShaderPathMakesOneCombinedTexture) {
  CMap::s_enableTerrainShader = 1;
  MapChunkCreateLayer(&m_chunk, &m_area, 0, 0, 0, nullptr);
  MapChunkCreateShadow(&m_chunk, nullptr);
  EXPECT_EQ(nullptr, m_chunk.m_shadowGxTexture);
  MapChunkCreateShaderTexture(&m_chunk);
  ASSERT_NE(nullptr, m_chunk.m_shaderGxTexture);
  for (uint32_t p : Fill(m_chunk.m_shaderGxTexture)) ASSERT_EQ(0xFFFFFFFFu, p);

  MapChunkCreateLayer(&m_chunk, &m_area, 1, CHUNK_LAYER_FLAG_ALPHA, 0, m_alpha.data());
  EXPECT_EQ(nullptr, m_chunk.m_layerList[1]->m_alphaTexture) << "the shader path needs no alpha textures";
  // The texture was made before this layer was added, yet its fill shows it, so the fill reads the
  // chunk's layers when it runs. Layer 1 lands in red: 0x5A gives A0, and the absent shadow and
  // layers stay FF.
  EXPECT_EQ(0xFFA0FFFFu, Fill(m_chunk.m_shaderGxTexture)[0]);
}

using MapChunkTexCreateDeathTest = MapChunkTexCreateTest;

TEST_F(MapChunkTexCreateDeathTest, BrokenCallsAreFatal) {
  EXPECT_DEATH(MapChunkCreateLayer(&m_chunk, &m_area, 2, 0, 0, nullptr), "array size");
  EXPECT_DEATH(MapChunkCreateShaderTexture(&m_chunk), "EnableTerrainShader");
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  EXPECT_DEATH(LayerAlphaTexCallback(GxTex_Latch, 64, 64, 0, 0, nullptr, pitch, pixels), "layer");
  EXPECT_DEATH(ShadowTexCallback(GxTex_Latch, 64, 64, 0, 0, nullptr, pitch, pixels), "chunk");
  // Death statements run in a child process, so the chunk here is still empty and takes exactly
  // four layers before the fifth call is refused.
  for (uint32_t i = 0; i < 4; ++i) MapChunkCreateLayer(&m_chunk, &m_area, 0, 0, 0, nullptr);
  EXPECT_DEATH(MapChunkCreateLayer(&m_chunk, &m_area, 0, 0, 0, nullptr), "nLayers <= 4");
}
