/*
 * Exercises the Gx texture calls against the fixture's m_device, from creation limits to the bytes
 * of a flushed level. A test creates a texture with a fill callback and a user argument, updates,
 * flushes or binds it, then reads the device's recorded events, fields or counters. A flush calls
 * the callback with lock, once for each level it needs, then unlock. EXPECT_DEATH runs its
 * statement in a child process, so a refused call leaves the test's own device and textures
 * unchanged.
 */
#include "TestGxDevice.h"

#include <utility>
#include <vector>

namespace {

// Counts each call, lock and unlock included, in the uint32_t behind userArg. It leaves pitch and
// pixels untouched, so tests using it can check when the callback runs but not what is uploaded.
void Fill(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level, void* userArg,
          uint32_t& pitch, const void*& pixels) {
  ++*static_cast<uint32_t*>(userArg);
}

class GxTextureTest : public GxDeviceFixture {
protected:
  CGxTex* Create(uint32_t w, uint32_t h, uint32_t format = GxTex_Argb8888, EGxTexFilter filter = GxTex_Linear,
                 uint32_t renderTarget = 0) {
    CGxTex* tex = nullptr;
    GxTexCreate(w, h, format, CGxTexFlags(filter, 0, 0, 0, 0, renderTarget, 1), &m_calls, Fill, &tex);
    return tex;
  }
  uint32_t m_calls = 0;
};

TEST_F(GxTextureTest, SizeLimits) {
  CGxTex* tex = Create(8, 64);
  ASSERT_TRUE(tex);
  GxTexDestroy(tex);
  tex = Create(2048, 2048);
  ASSERT_TRUE(tex);
  GxTexDestroy(tex);
  // Eight times as high as wide passed above (8 by 64); sixteen times is refused. The pattern is a
  // regular expression, hence the escaped brackets.
  EXPECT_DEATH(Create(8, 128), "float\\(width\\) >= Gx_MinTexAspect \\* float\\(height\\)");
  EXPECT_DEATH(Create(4, 4), "width >= Gx_MinTexWidth");
  EXPECT_DEATH(Create(4096, 8), "width <= Gx_MaxTexWidth");
  EXPECT_DEATH(Create(24, 16), "\\(width & \\(width - 1\\)\\) == 0");
  EXPECT_DEATH(Create(16, 16, 8), "format < GxTexFormats_Last");
}

TEST_F(GxTextureTest, DxtRules) {
  EXPECT_DEATH(Create(16, 16, GxTex_Dxt1), "GxCaps\\(\\).m_texFmtDxt");
  // Both capabilities are switched on so that the next call gets past the missing-support check
  // and dies on the rule against generated mip levels for DXT formats.
  m_device->m_caps.m_texFmtDxt = 1;
  m_device->m_caps.m_generateMipMaps = 1;
  CGxTex* tex = nullptr;
  EXPECT_DEATH(GxTexCreate(16, 16, GxTex_Dxt5, CGxTexFlags(GxTex_Linear, 0, 0, 0, 1, 0, 1), nullptr, Fill, &tex),
               "m_generateMipMaps && !\\(format >= GxTex_Dxt1");
  EXPECT_DEATH(CGxTexFlags(GxTex_Anisotropic, 0, 0, 0, 0, 0, 1), "m_texFilterAnisotropic");
  EXPECT_DEATH(GxTexCreate(16, 16, GxTex_Argb8888, CGxTexFlags(), nullptr, nullptr, &tex), "userFunc != nullptr");
}

TEST_F(GxTextureTest, FlagsWord) {
  CGxTexFlags f(GxTex_LinearMipLinear, 1, 0, 1, 0, 1, 20);
  // The filter sits in the low bits, the switches take one bit each from 0x8 up, and the
  // anisotropy starts at bit 8: 0x8AC in all.
  EXPECT_EQ(4u | 0x8u | 0x20u | 0x80u | (8u << 8), f.Word());  // anisotropy clamped to the device's 8
}

TEST_F(GxTextureTest, DirtyRectangles) {
  CGxTex* tex = Create(64, 64);
  m_device->TexFlush(tex);
  EXPECT_EQ(0u, GxTexNeedsUpdate(tex));
  GxTexUpdate(tex, 0, 0, 16, 16, 0);
  GxTexUpdate(tex, 32, 32, 64, 48, 0);
  EXPECT_EQ(0, tex->m_updateRect.minX);
  EXPECT_EQ(0, tex->m_updateRect.minY);
  EXPECT_EQ(64, tex->m_updateRect.maxX);
  EXPECT_EQ(48, tex->m_updateRect.maxY);
  // An empty rectangle (minX equals maxX) stands for the whole texture: maxY grows from 48 to the
  // full height of 64.
  GxTexUpdate(tex, 10, 10, 10, 20, 0);
  EXPECT_EQ(64, tex->m_updateRect.maxY);
  m_device->ClearEvents();
  GxTexUpdate(tex, 0, 0, 8, 8, 1);  // immediate
  ASSERT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_TexUpload));
  // The immediate update uploads the rectangle gathered so far, not just its own 8 by 8.
  EXPECT_EQ(64, m_device->m_events[0].rect.maxX);
  GxTexDestroy(tex);
}

TEST_F(GxTextureTest, MemoryAccounting) {
  // At 4 bytes a pixel, 256 by 256 takes 262,144 bytes, and the chain down to 1 by 1 brings it to
  // 349,524. A filter without mip levels counts one level; base mip 1 makes that 128 by 128, or
  // 65,536.
  struct Case {
    EGxTexFilter filter;
    uint32_t baseMip, bytes;
  } cases[] = {{GxTex_LinearMipLinear, 0, 349524}, {GxTex_Linear, 0, 262144}, {GxTex_Linear, 1, 65536}};
  for (const Case& c : cases) {
    m_device->m_baseMip = c.baseMip;
    EXPECT_EQ(c.bytes, m_device->TexMemory(256, 256, GxTex_Argb8888, c.filter));
  }
  m_device->m_baseMip = 0;
  CGxTex* tex = Create(256, 256, GxTex_Argb8888, GxTex_LinearMipLinear);
  GxScenePresent();
  EXPECT_EQ(1u, GxPerfCounterGet(GxPerfCounter_Textures));
  EXPECT_EQ(349524u, GxPerfCounterGet(GxPerfCounter_TextureBytes));
  m_device->TexFlush(tex);
  m_device->TexMarkUsed(tex);
  // A second mark in the same frame must not count the texture twice.
  m_device->TexMarkUsed(tex);
  GxScenePresent();
  EXPECT_EQ(1u, GxPerfCounterGet(GxPerfCounter_TextureUpdates));
  EXPECT_EQ(349524u, GxPerfCounterGet(GxPerfCounter_TextureUpdateBytes));
  EXPECT_EQ(1u, GxPerfCounterGet(GxPerfCounter_TexturesUsed));
  EXPECT_EQ(349524u, GxPerfCounterGet(GxPerfCounter_Textures) ? GxPerfCounterGet(GxPerfCounter_TextureBytes) : 0);
  GxTexDestroy(tex);
  GxScenePresent();
  EXPECT_EQ(0u, GxPerfCounterGet(GxPerfCounter_Textures));
  EXPECT_EQ(0u, GxPerfCounterGet(GxPerfCounter_TextureBytes));
}

TEST_F(GxTextureTest, FlagChanges) {
  CGxTex* tex = Create(16, 16);
  tex->m_needsFlagUpdate = 0;
  GxTexSetFlags(tex, tex->m_flags);
  EXPECT_EQ(0, tex->m_needsFlagUpdate);
  GxTexSetFlags(tex, CGxTexFlags(GxTex_Nearest, 1, 1, 0, 0, 0, 1));
  EXPECT_EQ(1, tex->m_needsFlagUpdate);
  GxTexDestroy(tex);
}

TEST_F(GxTextureTest, RenderTargets) {
  CGxTex* plain = Create(16, 16);
  EXPECT_DEATH(GxRenderTargetSet(0, plain, 0), "texture \\? texture->m_flags.m_renderTarget : 1");
  CGxTex* target = Create(128, 64, GxTex_Argb8888, GxTex_Linear, 1);
  GxRenderTargetSet(0, target, 0);
  EXPECT_EQ(64.0f, m_device->m_curWindowRect.maxY);
  EXPECT_EQ(128.0f, m_device->m_curWindowRect.maxX);
  // Binding a pending render target for sampling brings it up to date at once.
  m_device->ClearEvents();
  GxRsSet(EGxRenderState(GxRs_Texture0), static_cast<void*>(target));
  EXPECT_EQ(1u, m_device->Count(CGxDeviceRecording::Rec_TexUpload));
  GxRenderTargetSet(0, nullptr, 0);
  EXPECT_EQ(480.0f, m_device->m_curWindowRect.maxY);
  // Destroying a bound texture unbinds it.
  GxTexDestroy(target);
  void* bound;
  GxRsGet(GxRs_Texture0, &bound);
  EXPECT_EQ(nullptr, bound);
  GxTexDestroy(plain);
}

TEST_F(GxTextureTest, CallbackCalledOnUpload) {
  CGxTex* tex = Create(16, 16);
  m_device->TexFlush(tex);
  // The count starts at 0, so this total also shows that creation itself makes no call.
  EXPECT_EQ(3u, m_calls);  // lock, one level, unlock
  EXPECT_EQ(0, tex->m_needsCreate);
  GxTexDestroy(tex);
}

}  // namespace

namespace {

// Level i is filled with the 32-bit pixel 0xF0F0F0F0 + i; every call is logged.
struct LevelFill {
  // Backs the pointer handed out by FillLevels. The next latch overwrites it, so a level must be
  // consumed before the next is asked for.
  std::vector<uint32_t> pixels;
  std::vector<std::pair<uint32_t, uint32_t>> calls;  // command, level
};

void FillLevels(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level, void* userArg,
                uint32_t& pitch, const void*& pixels) {
  auto* fill = static_cast<LevelFill*>(userArg);
  fill->calls.emplace_back(command, level);
  if (command != GxTex_Latch) return;
  fill->pixels.assign(size_t(width) * height, 0xF0F0F0F0u + level);
  pitch = width * 4;
  pixels = fill->pixels.data();
}

}  // namespace

TEST_F(GxTextureTest, RecordingFlushLatchesEveryLevelAndConverts) {
  // A 32 by 8 texture has six levels, 32, 16, 8, 4, 2 and 1 wide. Generated mips need only the top
  // one from the callback, and base mip 2 skips two, leaving four.
  struct Case {
    EGxTexFilter filter;
    uint32_t generateMips, baseMip, latches;
  } cases[] = {{GxTex_Linear, 0, 0, 1},
               {GxTex_LinearMipNearest, 0, 0, 6},
               {GxTex_LinearMipNearest, 1, 0, 1},
               {GxTex_LinearMipLinear, 0, 2, 4}};
  m_device->m_caps.m_generateMipMaps = 1;
  for (const Case& c : cases) {
    m_device->m_baseMip = c.baseMip;
    // Must outlive the texture, which is given its address as the user argument; the destroy in
    // the loop body comes first.
    LevelFill fill;
    CGxTex* tex = nullptr;
    ASSERT_TRUE(GxTexCreateTarget(GxTex_2d, 32, 8, 0, GxTex_Argb4444, GxTex_Argb8888,
                                  CGxTexFlags(c.filter, 0, 0, 0, c.generateMips, 0, 1), &fill, FillLevels, &tex));
    GxTexUpdate(tex, 0, 0, 32, 8, 1);
    const auto* levels = m_device->TexLevels(tex);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), c.latches);
    ASSERT_EQ(fill.calls.size(), c.latches + 2);
    EXPECT_EQ(fill.calls.front().first, uint32_t(GxTex_Lock));
    EXPECT_EQ(fill.calls[1].second, c.baseMip);
    EXPECT_EQ(fill.calls.back().first, uint32_t(GxTex_Unlock));
    uint32_t w = 32 >> c.baseMip, h = 8 >> c.baseMip;
    const std::vector<uint8_t>& first = levels->front();
    ASSERT_EQ(first.size(), size_t(w) * (h ? h : 1) * 2);
    // 0xF0F0F0F0 + level packed to 4-4-4-4: 0xFFFF, the low nibble of blue from the level.
    uint16_t texel = uint16_t(first[0] | first[1] << 8);
    // With base mip 2 the lowest byte is 0xF2, whose high nibble is still 0xF, so each case
    // expects 0xFFFF.
    EXPECT_EQ(texel, uint16_t(0xFFF0u | ((0xF0u + c.baseMip) >> 4)));
    GxTexDestroy(tex);
    EXPECT_EQ(m_device->TexLevels(tex), nullptr);
  }
  m_device->m_baseMip = 0;
}
