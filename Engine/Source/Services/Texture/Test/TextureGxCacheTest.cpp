/*
 * Checks which released device textures the pool keeps, hands back and ages out, how image blocks
 * are reused, and how device memory is counted. A settable clock replaces the real one, and the
 * device's live texture counter shows whether a release destroyed a texture or pooled it. Pointer
 * equality then proves that a later request got the pooled object.
 */
#include <atomic>

#include "SClock.h"
#include "Services/Texture/Test/TextureFixture.h"
#include "Texture/Mip.h"

namespace {

std::atomic<uint64_t> s_now{0};
uint64_t Clock() { return s_now.load(); }

class TextureGxCacheTest : public TextureFixture {
protected:
  void SetUp() override {
    TextureFixture::SetUp();
    SClockSetSource(Clock);
  }
  void TearDown() override {
    // The test clock is taken out before the base fixture tears down, the reverse of the order in
    // SetUp.
    SClockSetSource(nullptr);
    TextureFixture::TearDown();
  }
  CGxTex* Acquire(uint32_t w, uint32_t h, EGxTexFilter filter = GxTex_Linear) {
    return TextureGxTexAcquire(w, h, GxTex_Argb8888, CGxTexFlags(filter, 0, 0, 0, 0, 0, 1), nullptr, TextureNoFill,
                               PIXEL_ARGB8888);
  }
  uint32_t Live() const { return m_device->m_perfCounters[GxPerfCounter_Textures]; }
};

TEST_F(TextureGxCacheTest, SmallTexturesAreDestroyedLargerOnesPooled) {
  uint32_t before = Live();
  // 32 x 16 is 512 pixels and is destroyed on release, while 32 x 32, 1,024 pixels, stays alive in
  // the pool.
  TextureGxTexRelease(Acquire(32, 16));
  EXPECT_EQ(Live(), before);
  CGxTex* pooled = Acquire(32, 32);
  TextureGxTexRelease(pooled);
  EXPECT_EQ(Live(), before + 1);
  EXPECT_EQ(Acquire(32, 32), pooled);
  TextureGxTexRelease(pooled);
}

TEST_F(TextureGxCacheTest, MatchesByFilter) {
  CGxTex* linear = Acquire(128, 128, GxTex_Linear);
  CGxTex* nearest = Acquire(128, 128, GxTex_Nearest);
  TextureGxTexRelease(linear);
  TextureGxTexRelease(nearest);
  // Size and format are equal for both, so only the filter can tell them apart.
  EXPECT_EQ(Acquire(128, 128, GxTex_Nearest), nearest);
  EXPECT_EQ(Acquire(128, 128, GxTex_Linear), linear);
  TextureGxTexRelease(nearest);
  TextureGxTexRelease(linear);
}

TEST_F(TextureGxCacheTest, AgesOutAfterThirtySecondsOnePerTick) {
  uint32_t before = Live();
  s_now = 1000 * 1000;  // tick 1,000
  TextureGxTexRelease(Acquire(64, 64));
  // Released at tick 1,000, the texture is exactly 30,000 ticks old here and stays; one tick more
  // removes it.
  TextureGxCacheAge(31000);
  EXPECT_EQ(Live(), before + 1);
  TextureGxCacheAge(31001);
  EXPECT_EQ(Live(), before);
  // Five at once drain one per tick, oldest first.
  CGxTex* textures[5];
  for (CGxTex*& t : textures) t = Acquire(64, 64);
  for (uint32_t i = 0; i < 5; ++i) {
    s_now = (2000 + i) * 1000;
    TextureGxTexRelease(textures[i]);
  }
  for (uint32_t i = 0; i < 5; ++i) {
    TextureGxCacheAge(40000);
    // All five are past the limit at 40,000, yet each call frees one: 4 remain after the first, 0
    // after the fifth.
    EXPECT_EQ(Live(), before + 4 - i);
  }
}

TEST_F(TextureGxCacheTest, ImageBlocksOfOneClassAreShared) {
  void** rgb = TextureAllocMipBits(PIXEL_RGB565, 256, 256);
  TextureFreeMipBits(rgb, PIXEL_RGB565, 256, 256);
  void** argb = TextureAllocMipBits(PIXEL_ARGB4444, 256, 256);
  // Both formats take 16 bits a pixel, so their blocks have one size and the freed one is reused.
  EXPECT_EQ(argb, rgb);
  TextureFreeMipBits(argb, PIXEL_ARGB4444, 256, 256);
  void** big = TextureAllocMipBits(PIXEL_RGB565, 512, 512);
  TextureFreeMipBits(big, PIXEL_RGB565, 512, 512);  // back to the heap (the leak check would see it otherwise)
  void** again = TextureAllocMipBits(PIXEL_RGB565, 256, 256);
  EXPECT_EQ(again, rgb);
  TextureFreeMipBits(again, PIXEL_RGB565, 256, 256);
}

TEST_F(TextureGxCacheTest, DeviceMemorySizes) {
  EXPECT_EQ(TextureGxMemSize(GxTex_Argb8888, GxTex_Linear, 256, 256), 262144u);
  // Mip filters add the lower levels, here 2 x 1 and 1 x 1 at 4 bytes a pixel. DXT levels round up
  // to whole blocks, so even a 1 x 1 Dxt5 level takes 16 bytes.
  EXPECT_EQ(TextureGxMemSize(GxTex_Argb8888, GxTex_LinearMipLinear, 4, 2), 32u + 8u + 4u);
  EXPECT_EQ(TextureGxMemSize(GxTex_Dxt1, GxTex_Linear, 2, 2), 8u);
  EXPECT_EQ(TextureGxMemSize(GxTex_Dxt5, GxTex_LinearMipNearest, 8, 8), 64u + 16u + 16u + 16u);
  EXPECT_EQ(TextureGxMemSize(GxTex_Unknown, GxTex_Linear, 8, 8), 0u);
}

}  // namespace
