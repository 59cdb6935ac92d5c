/*
 * Checks the fills that expand packed chunk maps into 32-bit pixels, and the free lists that
 * recycle chunk textures. The pixel tests call the fills directly on byte arrays and need no
 * device. The texture tests acquire and release on the device fixture, where the order of releases
 * decides which texture comes back next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MapChunkTex.h"
#include "TestGxDevice.h"

namespace {

// The filler is neither 0 nor white, so a pixel the fill skipped cannot pass for a result.
std::vector<uint32_t> Pixels(uint32_t size) { return std::vector<uint32_t>(size * size, 0x12345678u); }

class MapChunkTexTest : public GxDeviceFixture {
protected:
  void TearDown() override {
    DestroyChunkTextures();
    GxDeviceFixture::TearDown();
  }
};

void CountingCallback(EGxTexCommand, uint32_t, uint32_t, uint32_t, uint32_t, void*, uint32_t&, const void*&) {}

}  // namespace

TEST(MapChunkTexPixels, AlphaTakesTheLowNibbleFirst) {
  std::vector<uint8_t> alpha(2048, 0);
  alpha[0] = 0xA3;
  alpha[1] = 0x5F;
  std::vector<uint32_t> full = Pixels(64);
  FillLayerAlphaPixels(alpha.data(), 64, full.data());
  EXPECT_EQ(0x30FFFFFFu, full[0]);
  EXPECT_EQ(0xA0FFFFFFu, full[1]);
  EXPECT_EQ(0xF0FFFFFFu, full[2]);
  // Index 64 is the first texel of row 1. A row takes 32 bytes, so it comes from byte 32, which is
  // zero.
  EXPECT_EQ(0x00FFFFFFu, full[64]);
  // Half size samples the even columns: bytes 0 and 1 give their low nibbles.
  std::vector<uint32_t> half = Pixels(32);
  FillLayerAlphaPixels(alpha.data(), 32, half.data());
  EXPECT_EQ(0x30FFFFFFu, half[0]);
  EXPECT_EQ(0xF0FFFFFFu, half[1]);
}

TEST(MapChunkTexPixels, ShadowBitsLeastSignificantFirstAndEvenRowsAtHalfSize) {
  std::vector<uint8_t> shadow(512, 0);
  shadow[0] = 0x06;   // texels 1 and 2 of row 0
  shadow[8] = 0x01;   // texel 0 of row 1: skipped at half size
  shadow[16] = 0x04;  // texel 2 of row 2
  std::vector<uint32_t> full = Pixels(64);
  FillShadowPixels(shadow.data(), 64, full.data());
  EXPECT_EQ(0u, full[0]);
  EXPECT_EQ(0xFFFFFFFFu, full[1]);
  EXPECT_EQ(0xFFFFFFFFu, full[2]);
  EXPECT_EQ(0xFFFFFFFFu, full[64]);
  std::vector<uint32_t> half = Pixels(32);
  FillShadowPixels(shadow.data(), 32, half.data());
  EXPECT_EQ(0u, half[0]);
  EXPECT_EQ(0xFFFFFFFFu, half[1]);
  EXPECT_EQ(0u, half[32]);
  // Output row 1, column 1 samples source row 2, column 2: byte 2 * 8 = 16, bit 2, which 0x04
  // sets.
  EXPECT_EQ(0xFFFFFFFFu, half[33]);
}

TEST(MapChunkTexPixels, ShaderTexturePacksShadowAndThreeAlphas) {
  const uint8_t* none[3] = {nullptr, nullptr, nullptr};
  std::vector<uint32_t> white = Pixels(32);
  FillShaderPixels(nullptr, none, 32, white.data());
  for (uint32_t p : white) ASSERT_EQ(0xFFFFFFFFu, p) << "one layer, no shadow: all white";

  std::vector<uint8_t> shadow(512, 0), a1(2048, 0x11), a3(2048, 0xA3);
  shadow[0] = 0x01;
  const uint8_t* alphas[3] = {a1.data(), nullptr, a3.data()};
  std::vector<uint32_t> px = Pixels(64);
  FillShaderPixels(shadow.data(), alphas, 64, px.data());
  // Alpha holds the shadow, red, green and blue the three layers. Texel 0 is shadowed, so alpha is
  // 00, the reverse of the separate shadow texture. Then 0x11 gives 10, the missing map FF, and
  // the low nibble of 0xA3 gives 30.
  EXPECT_EQ(0x0010FF30u, px[0]);
  EXPECT_EQ(0xFF10FFA0u, px[1]);
}

TEST_F(MapChunkTexTest, ReleasedTexturesAreReusedLastFirstWithAnEmptyFill) {
  int owners[3];
  CGxTex* a = AcquireAlphaTexture(&owners[0], CountingCallback);
  CGxTex* b = AcquireAlphaTexture(&owners[1], CountingCallback);
  ASSERT_NE(a, b);
  uint32_t w = 0, h = 0;
  GxTexGetSize(a, &w, &h);
  EXPECT_EQ(ChunkTexSize(1), 32u);
  EXPECT_EQ(ChunkTexSize(2), 64u);
  CGxTexParmsEx parms;
  GxTexGetParmsEx(a, &parms);
  EXPECT_EQ(uint32_t(GxTex_Argb4444), parms.format);
  EXPECT_EQ(uint32_t(GxTex_Argb8888), parms.dataFormat);
  EXPECT_EQ(uint32_t(GxTex_Linear), parms.flags.m_filter);
  EXPECT_EQ(0u, parms.flags.m_wrapU | parms.flags.m_wrapV | parms.flags.m_generateMipMaps);

  ReleaseAlphaTexture(a);
  ReleaseAlphaTexture(b);
  EXPECT_EQ(2u, ChunkAlphaTexFreeCount());
  EXPECT_EQ(EmptyChunkTexCallback, b->m_userFunc);
  EXPECT_EQ(nullptr, b->m_userArg);
  // A released texture the device fills anyway is left as it was.
  uint32_t pitch = 7;
  const void* pixels = &pitch;
  b->m_userFunc(GxTex_Latch, 64, 64, 0, 0, b->m_userArg, pitch, pixels);
  EXPECT_EQ(7u, pitch);
  EXPECT_EQ(&pitch, pixels);

  // Cleared by hand so that the check below shows that acquiring sets it again.
  b->m_needsUpdate = 0;
  EXPECT_EQ(b, AcquireAlphaTexture(&owners[2], CountingCallback));
  EXPECT_EQ(&owners[2], b->m_userArg);
  EXPECT_TRUE(b->m_needsUpdate) << "a reused texture is refilled";
  EXPECT_EQ(a, AcquireAlphaTexture(&owners[2], CountingCallback));
  EXPECT_EQ(0u, ChunkAlphaTexFreeCount());
  // Shadow-sized textures have their own list.
  ReleaseShadowTexture(a);
  EXPECT_EQ(1u, ChunkShadowTexFreeCount());
  EXPECT_EQ(a, AcquireShadowTexture(&owners[0], CountingCallback));
  ReleaseShadowTexture(a);
  ReleaseAlphaTexture(b);
}

using MapChunkTexDeathTest = MapChunkTexTest;

TEST_F(MapChunkTexDeathTest, NullTextureAndOwnedEmptyFillAreFatal) {
  EXPECT_DEATH(ReleaseAlphaTexture(nullptr), "gxTex");
  EXPECT_DEATH(ReleaseShadowTexture(nullptr), "gxTex");
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  int owner = 0;
  // Only a non-null owner is fatal: the reuse test calls the same fill with null and it returns
  // quietly.
  EXPECT_DEATH(EmptyChunkTexCallback(GxTex_Latch, 64, 64, 0, 0, &owner, pitch, pixels), "1");
}
