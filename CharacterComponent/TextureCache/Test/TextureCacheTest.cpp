/*
 * Loads small palettised layers through texture caches and checks which entries stay, what a
 * handle reports and when its pixels are there. Most tests fill m_cache, while one uses the global
 * cache behind TextureCacheLoad. To see whether an entry is still cached, the tests delete the
 * files and ask again, since a load can then no longer succeed. Callers own a reference to each
 * handle they get and release it, which also decides what trimming may evict.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SClock.h"
#include "Services/Texture/Test/TextureFixture.h"
#include "Texture/Mip.h"
#include "TextureCache/TextureCache.h"

namespace {

// The time TestClock reports, set by hand so that the age of an entry does not depend on how fast
// the test runs.
uint64_t s_now;
uint64_t TestClock() { return s_now; }

// A palettised 128 x 32 layer of its first levels (all by default), every pixel palette
// entry 1, alpha j at pixel j.
Bytes Layer(uint8_t alphaBits, uint32_t levels = 8) {
  QepSpec s;
  s.compression = 1;
  s.pixelFormat = 8;
  s.alphaBits = alphaBits;
  s.hasMips = levels > 1;
  s.width = 128;
  s.height = 32;
  s.palette[1][0] = 0x40;
  // 128 x 32 has 8 levels, 128 down to 1 wide; with fewer asked for, the file ends early and the
  // loader has to supply the rest.
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(
        QepSide(128, l), QepSide(32, l), alphaBits, l, [](uint32_t, uint32_t, uint32_t) { return 1u; },
        [](size_t j, uint32_t) { return uint32_t(j); }));
  return QepBytes(s);
}

class TextureCacheTest : public TextureFixture {
protected:
  // Releases a cache the test left in m_cache, so a test that releases its own sets the member to
  // null. The real clock is put back for the tests that follow.
  void TearDown() override {
    TextureCacheDestroyGlobal();
    if (m_cache) HandleRelease(m_cache);
    SClockSetSource(nullptr);
    TextureFixture::TearDown();
  }
  static std::string Name(int i) { return "Layer" + std::to_string(i) + ".qep"; }
  void WriteLayers(int count) {
    for (int i = 0; i < count; ++i) m_install.Write("Data/" + Name(i), Layer(0));
  }
  void RemoveLayers(int count) {
    for (int i = 0; i < count; ++i) std::remove((m_install.Root() + "Data/" + Name(i)).c_str());
    // Makes file lookup notice that the files are gone.
    SFileInvalidateFileMap();
  }
  // With the files gone, only a cached entry can still be had.
  bool Cached(const std::string& name) {
    MIPPEDTEXTUREINFO info;
    HMIPPEDTEXTURE t = TextureCacheGetMippedTexture(m_cache, name.c_str(), &info, PIXEL_ARGB2565);
    if (t) HandleRelease(t);
    return t != nullptr;
  }
  // The caller owns the returned reference and must release it.
  HMIPPEDTEXTURE Get(const std::string& name, EPixelFormat layout = PIXEL_ARGB2565) {
    MIPPEDTEXTUREINFO info;
    return TextureCacheGetMippedTexture(m_cache, name.c_str(), &info, layout);
  }

  HTEXTURECACHE m_cache = nullptr;
};

TEST_F(TextureCacheTest, NamesMatchWithoutCaseAndFindTheOtherExtension) {
  m_install.Write("Data/Skin.qep", Layer(0));
  m_cache = TextureCacheCreate(TEXTURECACHE_DEFAULT_CAPACITY);
  HMIPPEDTEXTURE lower = Get("skin.tga");
  ASSERT_TRUE(lower);
  HMIPPEDTEXTURE upper = Get("SKIN.TGA");
  EXPECT_EQ(upper, lower);
  // Entries go by the name asked for: both names lead to Skin.qep, but the .tga and .qep names
  // have an entry each.
  HMIPPEDTEXTURE other = Get("Skin.qep");
  EXPECT_NE(other, lower);
  EXPECT_EQ(Get("Missing.qep"), nullptr);
  // lower and upper are the same handle, obtained twice and so released twice.
  for (HMIPPEDTEXTURE t : {lower, upper, other}) HandleRelease(t);
  std::remove((m_install.Root() + "Data/Skin.qep").c_str());
  SFileInvalidateFileMap();
  EXPECT_TRUE(Cached("Skin.TGA"));
}

// The default capacity is 32, so 40 unused entries lose 8; the modes differ in which 8. Capacity
// takes the oldest, 0 to 7, or 1 to 8 while entry 0 is held. Keep recent spares 37 to 39 and takes
// 36 down to 29.
TEST_F(TextureCacheTest, TrimEvictsUnusedEntriesByMode) {
  struct Case {
    const char* what;
    int mode;  // 1 capacity, 2 keep recent, 3 expiring
    int loads;
    int held;  // an entry a caller keeps, or -1
    // An inclusive range; -1 and -2 make it empty, so that every entry is expected to stay.
    int firstEvicted, lastEvicted;
  } cases[] = {
      {"at capacity nothing goes", 1, 32, -1, -1, -2},
      {"least recent first", 1, 40, -1, 0, 7},
      {"a held entry stays", 1, 40, 0, 1, 8},
      {"the three most recent stay", 2, 40, -1, 29, 36},
      {"expired ones, most recent first", 3, 40, -1, 13, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLayers(c.loads);
    SClockSetSource(TestClock);
    m_cache = c.mode == 1   ? TextureCacheCreate(TEXTURECACHE_DEFAULT_CAPACITY)
              : c.mode == 2 ? TextureCacheCreateKeepRecent(3)
                            : TextureCacheCreateExpiring(1000);
    HMIPPEDTEXTURE held = nullptr;
    for (int i = 0; i < c.loads; ++i) {
      // Entries are 100 * 1000 clock units apart, which gives each its own age.
      s_now = uint64_t(i) * 100 * 1000;
      HMIPPEDTEXTURE t = Get(Name(i));
      ASSERT_TRUE(t);
      if (i == c.held) {
        held = t;
      } else {
        HandleRelease(t);
      }
    }
    // Entry 20, used at 2000 * 1000, is now 1000 * 1000 old and counts as expired; entry 21 does
    // not. Of the expired ones the most recent go first, 20 down to 13, until 32 entries are left.
    s_now = 3000 * 1000;
    TextureCacheTrim(m_cache);
    // From here on a lookup can succeed only from the cache.
    RemoveLayers(c.loads);
    for (int i = 0; i < c.loads; ++i)
      EXPECT_EQ(Cached(Name(i)), i < c.firstEvicted || i > c.lastEvicted) << "entry " << i;
    if (held) HandleRelease(held);
    HandleRelease(m_cache);
    m_cache = nullptr;
  }
}

TEST_F(TextureCacheTest, GlobalCacheTrimsBeforeEachLoad) {
  WriteLayers(40);
  // Each load trims to 32 and then adds its own entry. After the last one, 7 to 39 remain; the
  // first lookup below evicts 7, and the failed ones add nothing.
  for (int i = 0; i < 40; ++i) {
    HMIPPEDTEXTURE t = TextureCacheLoad(Name(i).c_str(), PIXEL_ARGB2565);
    ASSERT_TRUE(t);
    HandleRelease(t);
  }
  RemoveLayers(40);
  // 33 entries were left; the first check's trim takes one more.
  for (int i = 0; i < 40; ++i) {
    HMIPPEDTEXTURE t = TextureCacheLoad(Name(i).c_str(), PIXEL_ARGB2565);
    EXPECT_EQ(t != nullptr, i >= 8) << "entry " << i;
    if (t) HandleRelease(t);
  }
}

// A handle comes back before its file is read, so its information is provisional at first. Asking
// for the alpha form of a file without alpha gives plain 5-6-5; opaque follows the file's alpha
// even when 5-6-5 was asked for.
TEST_F(TextureCacheTest, InformationOnceLoaded) {
  struct Case {
    uint8_t alphaBits;
    EPixelFormat asked, layout;
    uint32_t opaque;
  } cases[] = {
      {0, PIXEL_ARGB2565, PIXEL_RGB565, 1},
      {1, PIXEL_ARGB2565, PIXEL_ARGB2565, 0},
      {8, PIXEL_ARGB2565, PIXEL_ARGB2565, 0},
      {8, PIXEL_RGB565, PIXEL_RGB565, 0},
  };
  m_cache = TextureCacheCreate(TEXTURECACHE_DEFAULT_CAPACITY);
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.alphaBits));
    // All cases share one cache, so each needs a name of its own to be a miss.
    std::string name = "Info" + std::to_string(serial++) + ".qep";
    m_install.Write("Data/" + name, Layer(c.alphaBits));
    MIPPEDTEXTUREINFO info;
    HMIPPEDTEXTURE t = TextureCacheGetMippedTexture(m_cache, name.c_str(), &info, c.asked);
    ASSERT_TRUE(t);
    EXPECT_EQ(info.pixelLayout, uint32_t(PIXEL_ARGB8888));
    EXPECT_EQ(info.opaque, 1u);
    // With 0 the call does not wait and fails while the file is loading. It has to come before the
    // waiting call with 1, after which the real values are known.
    EXPECT_FALSE(MippedTextureGetInfo(t, &info, 0));
    ASSERT_TRUE(MippedTextureGetInfo(t, &info, 1));
    EXPECT_EQ(info.width, 128u);
    EXPECT_EQ(info.height, 32u);
    EXPECT_EQ(info.pixelLayout, uint32_t(c.layout));
    EXPECT_EQ(info.mipCount, 8u);
    EXPECT_EQ(info.opaque, c.opaque);
    EXPECT_EQ(info.alphaDepth, uint32_t(c.alphaBits));
    void** bits = MippedTextureGetBits(t);
    ASSERT_TRUE(bits);
    EXPECT_EQ(*static_cast<uint16_t*>(bits[7]), 0x0008u);  // palette blue 0x40 in 5-6-5
    // A hit hands out what is known.
    HMIPPEDTEXTURE again = TextureCacheGetMippedTexture(m_cache, name.c_str(), &info, c.asked);
    EXPECT_EQ(info.width, 128u);
    HandleRelease(again);
    HandleRelease(t);
  }
  EXPECT_FALSE(MippedTextureGetInfo(nullptr, nullptr, 1));
  EXPECT_EQ(MippedTextureGetBits(nullptr), nullptr);
}

// The file holds level 0 alone, and the loader makes the other seven.
TEST_F(TextureCacheTest, MissingLevelsOfTheLayerFormKeepTheirAlpha) {
  m_install.Write("Data/One.qep", Layer(8, 1));
  m_cache = TextureCacheCreate(TEXTURECACHE_DEFAULT_CAPACITY);
  HMIPPEDTEXTURE t = Get("One.qep");
  ASSERT_TRUE(t);
  void** bits = MippedTextureGetBits(t);
  ASSERT_TRUE(bits);
  // Pixel (x, y) of level l is pixel (x << l, y << l) of level 0, whose 8-bit alpha is
  // its index mod 256: the plane holds its top two bits, (x << l) >> 6 in every row.
  for (uint32_t level = 1; level < 3; ++level) {
    uint32_t w = 128 >> level, h = 32 >> level;
    // The alpha plane follows the 16-bit pixels: on level 1 it starts 64 * 16 * 2 = 2048 bytes in.
    const uint8_t* alpha = static_cast<const uint8_t*>(bits[level]) + w * h * 2;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        uint32_t j = y * w + x;
        // Four pixels share a byte, lowest bits first: pixel 5 is in bits 2 and 3 of byte 1. On
        // level 1, x = 40 stands for column 80 and must hold 80 >> 6 = 1. The row drops out
        // because y << level is even and two rows of 128 make 256.
        ASSERT_EQ(alpha[j / 4] >> (j % 4 * 2) & 3, ((x << level) & 255) >> 6) << level << " " << x << " " << y;
      }
  }
  EXPECT_EQ(*static_cast<uint16_t*>(bits[7]), 0x0008u);
  HandleRelease(t);
}

TEST_F(TextureCacheTest, DamagedFileAnswersWithoutImage) {
  Bytes damaged = Layer(0);
  // Level 0 alone needs 128 * 32 = 4096 index bytes, so its pixels are cut short.
  damaged.resize(1200);
  m_install.Write("Data/Bad.qep", damaged);
  m_cache = TextureCacheCreate(TEXTURECACHE_DEFAULT_CAPACITY);
  HMIPPEDTEXTURE t = Get("Bad.qep");
  ASSERT_TRUE(t);
  MIPPEDTEXTUREINFO info;
  // Asking for the pixels waits for the load to end, so the call with 0 after it succeeds, with a
  // width of 0 as the sign that there is no image.
  EXPECT_EQ(MippedTextureGetBits(t), nullptr);
  EXPECT_TRUE(MippedTextureGetInfo(t, &info, 0));
  EXPECT_EQ(info.width, 0u);
  HandleRelease(t);
}

TEST_F(TextureCacheTest, EntryOutlivesItsCache) {
  WriteLayers(1);
  m_cache = TextureCacheCreateKeepRecent(1);
  HMIPPEDTEXTURE t = Get(Name(0));
  ASSERT_TRUE(t);
  // Nobody has waited for the load yet, so it must be able to finish, and the handle to stay
  // usable, without the cache.
  HandleRelease(m_cache);
  m_cache = nullptr;
  MIPPEDTEXTUREINFO info;
  EXPECT_TRUE(MippedTextureGetInfo(t, &info, 1));
  EXPECT_TRUE(MippedTextureGetBits(t));
  HandleRelease(t);
}

// A capacity, count or age of zero is refused with null by all three kinds.
TEST_F(TextureCacheTest, ZeroMakesNoCache) {
  EXPECT_EQ(TextureCacheCreate(0), nullptr);
  EXPECT_EQ(TextureCacheCreateKeepRecent(0), nullptr);
  EXPECT_EQ(TextureCacheCreateExpiring(0), nullptr);
}

}  // namespace
