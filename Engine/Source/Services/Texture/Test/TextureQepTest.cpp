/*
 * Loads generated QEP files through the texture system and compares what reaches the device, or
 * the in-memory image, with the bytes that went in. Builders make a spec, the fixture writes it to
 * disk under a fresh name and creates a texture from it, and reading the levels or the device
 * texture drives the asynchronous read to its end. The cases cover format choice, decoding without
 * DXT support, large and held reads, size limits, damaged files and image-only textures.
 */
#include <cstring>

#include "Services/Texture/Test/TextureFixture.h"
#include "Texture/Mip.h"

namespace {

// Builds an uncompressed-palette-free spec whose level bytes are stored as the device format
// expects them. A fill of 0 means the running pattern, not zero bytes.
QepSpec Direct(uint8_t format, uint32_t w, uint32_t h, bool mips, uint8_t fill = 0) {
  QepSpec s;
  s.pixelFormat = format;
  s.hasMips = mips;
  s.width = w;
  s.height = h;
  uint32_t levels = mips ? MipLevelCount(w, h) : 1;
  for (uint32_t l = 0; l < levels; ++l) {
    Bytes level(size_t(MipLevelSize(l, w, h, EPixelFormat(format))));
    // The level number is added to the pattern, so a level delivered in the wrong slot shows up:
    // byte 0 is 0 in level 0 and 1 in level 1.
    for (size_t i = 0; i < level.size(); ++i) level[i] = uint8_t(fill ? fill : i * 7 + l);
    s.levels.push_back(level);
  }
  return s;
}

// Palette entry i is (b, g, r) = (i, 2i, 255 - i); index of (x, y) is x + y; alpha j * 3.
QepSpec Palette(uint32_t w, uint32_t h, uint8_t alphaBits, bool mips, uint8_t format = 8) {
  QepSpec s;
  s.compression = 1;
  s.alphaBits = alphaBits;
  s.pixelFormat = format;
  s.hasMips = mips;
  s.width = w;
  s.height = h;
  for (int i = 0; i < 256; ++i) {
    s.palette[i][0] = uint8_t(i);
    s.palette[i][1] = uint8_t(2 * i);
    s.palette[i][2] = uint8_t(255 - i);
  }
  uint32_t levels = mips ? MipLevelCount(w, h) : 1;
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(
        QepSide(w, l), QepSide(h, l), alphaBits, l, [](uint32_t x, uint32_t y, uint32_t) { return x + y; },
        [](size_t j, uint32_t) { return uint32_t(j * 3); }));
  return s;
}

class TextureQepTest : public TextureFixture {
protected:
  // The serial number gives every load in a test a new name, so the cache can't answer with an
  // earlier texture. The file is written first because Create looks for it at once.
  HTEXTURE Load(const QepSpec& spec, CStatus& status, EGxTexFilter filter = GxTex_Linear) {
    std::string name = "Tex" + std::to_string(m_serial++);
    m_install.Write("Data/" + name + ".qep", QepBytes(spec));
    return Create(name.c_str(), status, filter);
  }
  uint32_t m_serial = 0;
};

TEST_F(TextureQepTest, DirectFilesInTheirOwnFormat) {
  struct Case {
    uint8_t format;
    uint32_t dxtCaps;
    EGxTexFormat gx;
  } cases[] = {{PIXEL_DXT1, 1, GxTex_Dxt1},         {PIXEL_DXT3, 1, GxTex_Dxt3},
               {PIXEL_DXT5, 1, GxTex_Dxt5},         {PIXEL_ARGB8888, 0, GxTex_Argb8888},
               {PIXEL_ARGB1555, 0, GxTex_Argb1555}, {PIXEL_ARGB4444, 0, GxTex_Argb4444},
               {PIXEL_RGB565, 0, GxTex_Rgb565}};
  for (const Case& c : cases) {
    // The DXT cases need the capability on, otherwise the loader decodes them and the format check
    // below fails. The other formats pass with it off.
    m_device->m_caps.m_texFmtDxt = c.dxtCaps;
    QepSpec spec = Direct(c.format, 16, 8, true);
    CStatus status;
    HTEXTURE t = Load(spec, status, GxTex_LinearMipNearest);
    const auto& levels = Levels(t, &status);
    EXPECT_TRUE(status.IsOk()) << int(c.format);
    EXPECT_EQ(TextureGetGxTex(t, 0, nullptr)->m_format, uint32_t(c.gx));
    // A 16 x 8 image has five levels: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    ASSERT_EQ(levels.size(), 5u) << int(c.format);
    for (size_t l = 0; l < levels.size(); ++l) EXPECT_EQ(levels[l], spec.levels[l]) << int(c.format) << " " << l;
    // A later fill reads the file again and gives the same bytes.
    CGxTex* gxTex = TextureGetGxTex(t, 0, nullptr);
    GxTexUpdate(gxTex, 0, 0, 16, 8, 1);
    EXPECT_EQ(m_device->TexLevels(gxTex)->at(1), spec.levels[1]) << int(c.format);
    EXPECT_TRUE(StatusGetGlobal().IsOk());
  }
}

TEST_F(TextureQepTest, DxtWithoutDeviceSupportIsDecoded) {
  m_device->m_caps.m_texFmtDxt = 0;
  // The pattern fills all four 8-byte blocks; only block 0 is replaced below, because only the
  // first decoded texel is checked.
  QepSpec spec = Direct(PIXEL_DXT1, 8, 8, false);
  // Block 0: red and blue ends, all texels index 0 (red).
  Bytes block = Dxt1Block(0xF800, 0x001F, 0);
  std::copy(block.begin(), block.end(), spec.levels[0].begin());
  CStatus status;
  HTEXTURE t = Load(spec, status);
  const auto& levels = Levels(t);
  EXPECT_EQ(TextureGetGxTex(t, 0, nullptr)->m_format, uint32_t(GxTex_Rgb565));
  ASSERT_EQ(levels.size(), 1u);
  // The texel is put together low byte first. 0xF800 is full red in 5-6-5, so decoding into Rgb565
  // loses nothing and the comparison can be exact.
  EXPECT_EQ(levels[0][0] | levels[0][1] << 8, 0xF800);
  for (uint8_t format : {uint8_t(PIXEL_DXT3), uint8_t(PIXEL_DXT5)}) {
    HTEXTURE d = Load(Direct(format, 8, 8, false, 0x55), status);
    Levels(d);
    // Both formats carry more than one bit of alpha, so without device support they decode into
    // Argb4444 rather than Rgb565.
    EXPECT_EQ(TextureGetGxTex(d, 0, nullptr)->m_format, uint32_t(GxTex_Argb4444));
  }
  EXPECT_TRUE(status.IsOk());
}

TEST_F(TextureQepTest, PalettisedFilesChooseTheirFormat) {
  struct Case {
    uint8_t alphaBits;
    EGxTexFormat gx;
  } cases[] = {{0, GxTex_Rgb565}, {1, GxTex_Argb1555}, {4, GxTex_Argb4444}, {8, GxTex_Argb8888}};
  for (const Case& c : cases) {
    for (bool mips : {false, true}) {
      CStatus status;
      HTEXTURE t = Load(Palette(32, 16, c.alphaBits, mips), status, GxTex_LinearMipNearest);
      const auto& levels = Levels(t, &status);
      EXPECT_TRUE(status.IsOk());
      EXPECT_EQ(TextureGetGxTex(t, 0, nullptr)->m_format, uint32_t(c.gx));
      // 32 x 16 gives six levels down to 1 x 1. The count is the same for files without mips,
      // since the mip filter makes the loader supply the lower levels.
      EXPECT_EQ(levels.size(), 6u);
      EXPECT_EQ(TextureIsOpaque(t), c.alphaBits == 0);
      if (c.alphaBits == 8) {
        // Exact: pixel (1, 0) is palette entry 1 with alpha 3; pixel 2 of the level below likewise.
        EXPECT_EQ(0, memcmp(levels[0].data() + 4, "\x01\x02\xfe\x03", 4));
        if (mips) {
          // Pixel 2 of level 1 has index 2, so its bytes are blue 2, green 4, red 255 - 2 = 0xFD,
          // and alpha 2 * 3 = 6.
          EXPECT_EQ(0, memcmp(levels[1].data() + 8, "\x02\x04\xfd\x06", 4));
        }
      }
    }
  }
}

TEST_F(TextureQepTest, StagingBufferHoldsWhatDoesNotFit) {
  // 400 KB each: 512 x 200 Argb8888 is not a texture size, so pad a 256 x 256 8888 image.
  std::vector<HTEXTURE> textures;
  for (int i = 0; i < 3; ++i) {
    QepSpec s = Direct(PIXEL_ARGB8888, 256, 256, false, uint8_t(i + 1));
    // The image itself needs 256 * 256 * 4 = 262,144 bytes; the padding only makes the read
    // larger. The fill i + 1 differs for each file, so a mix-up between buffers would be seen at
    // the end.
    s.levels[0].resize(400 * 1024 - 1172, uint8_t(i + 1));
    CStatus status;
    textures.push_back(Load(s, status));
  }
  EXPECT_FALSE(TextureAllLoaded());
  // Two reads have been placed and the third waits for room. This is checked before the first
  // poll, because polling lets completions run and frees space.
  EXPECT_EQ(TextureAsyncHeldCount(), 1);
  // The third is placed only after both earlier completions ran.
  for (int pass = 0; pass < 1000 && !TextureAllLoaded(); ++pass) {
    // Polling is what runs completions and places held reads. The loop stops after 1,000 passes of
    // about a millisecond, so a stuck read fails the test instead of hanging it.
    AsyncFileReadPoll();
    usleep(1000);
  }
  EXPECT_TRUE(TextureAllLoaded());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Levels(textures[i])[0][0], uint8_t(i + 1));
}

TEST_F(TextureQepTest, WaitingOnAHeldTextureLoadsIt) {
  QepSpec big = Direct(PIXEL_ARGB8888, 256, 256, false, 9);
  big.levels[0].resize(900 * 1024, 9);
  CStatus status;
  Load(big, status);
  // The first 900 KB read is still outstanding, so this one is held back.
  HTEXTURE held = Load(big, status);
  EXPECT_FALSE(TextureAllLoaded());
  // Waiting on the held texture must also let the earlier read finish and free its room. A wait
  // that watched only this texture's own read would never end, as that read hasn't begun.
  EXPECT_NE(TextureGetGxTex(held, 1, &status), nullptr);
  EXPECT_TRUE(status.IsOk());
}

TEST_F(TextureQepTest, ClampedToTheDeviceMaximum) {
  m_device->m_caps.m_maxTextureSize = 256;
  QepSpec spec = Direct(PIXEL_ARGB8888, 512, 512, true);
  CStatus status;
  HTEXTURE t = Load(spec, status, GxTex_LinearMipNearest);
  const auto& levels = Levels(t);
  // The device takes 256 and the file has 512, so one level is skipped: the file's level 1 becomes
  // level 0 on the device.
  EXPECT_EQ(TextureFromHandle(t)->mipSkip, 1u);
  uint32_t w = 0, h = 0;
  TextureGetSize(t, &w, &h);
  EXPECT_EQ(w, 256u);
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels[0], spec.levels[1]);
  // A 1,024-square file on a device that takes 16,384 still fits the 512 block.
  m_device->m_caps.m_maxTextureSize = 16384;
  QepSpec large = Direct(PIXEL_DXT1, 1024, 1024, true);
  m_device->m_caps.m_texFmtDxt = 1;
  // The result is again half the file's side, but here the limit comes from the 512-square image
  // block and not from the device.
  HTEXTURE l = Load(large, status, GxTex_LinearMipNearest);
  Levels(l);
  TextureGetSize(l, &w, &h);
  EXPECT_EQ(w, 512u);
  EXPECT_TRUE(status.IsOk());
}

TEST_F(TextureQepTest, LargeFilesReadIntoTheirOwnBuffer) {
  // 512 x 512 Argb8888 with every level: 1,398,100 bytes of levels.
  QepSpec spec = Direct(PIXEL_ARGB8888, 512, 512, true);
  CStatus status;
  HTEXTURE t = Load(spec, status, GxTex_LinearMipNearest);
  const auto& levels = Levels(t, &status);
  EXPECT_TRUE(status.IsOk());
  // 512 halves nine times to reach 1, which makes ten levels. The smallest is checked as well as
  // the largest, since it comes last in the data.
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_EQ(levels[9], spec.levels[9]);
  EXPECT_EQ(levels[0], spec.levels[0]);
}

TEST_F(TextureQepTest, OneLevelFilesGetTheirOtherLevels) {
  QepSpec spec = Direct(PIXEL_ARGB8888, 16, 16, false, 0x42);
  CStatus status;
  HTEXTURE t = Load(spec, status, GxTex_LinearMipNearest);
  const auto& levels = Levels(t);
  // The file holds only 16 x 16; the loader fills in 8, 4, 2 and 1. A constant fill gives the same
  // bytes under any way of sampling, so the 1 x 1 level must be four bytes of 0x42.
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[4], Bytes(4, 0x42));
}

TEST_F(TextureQepTest, DamagedFilesGiveTheGreenTextureAndOneMessage) {
  Bytes good = QepBytes(Palette(16, 16, 8, true));
  struct Case {
    const char* what;
    Bytes file;
  };
  // Returns a copy of the good file with one byte or one 32-bit word changed, so each case has a
  // single defect and the good bytes stay intact for the next.
  auto poke = [&](size_t at, uint32_t value, bool word) {
    Bytes b = good;
    if (word) {
      Poke32(b, at, value);
    } else {
      b[at] = uint8_t(value);
    }
    return b;
  };
  // 65,536 halves sixteen times to reach 1, so claiming mips gives 17 levels. Only level 0 is
  // stored, since the spec is built without mips and the flag is set afterwards.
  QepSpec seventeen = Direct(PIXEL_ARGB8888, 65536, 1, false);
  seventeen.hasMips = 1;
  // A palette image that names DXT1 as its pixel format: the header can be read, but there is no
  // way to decode the pixels into that format.
  QepSpec undecodable = Palette(16, 16, 0, false, PIXEL_DXT1);
  std::vector<Case> cases = {
      {"header cut", Bytes(good.begin(), good.begin() + 600)},
      {"last level cut", Bytes(good.begin(), good.end() - 1)},
      {"bad magic", poke(0, 'X', false)},
      {"offset outside", poke(QEP_AT_OFFSETS + 8, 0x10000000u, true)},
      {"size outside", poke(QEP_AT_SIZES, 0x10000000u, true)},
      {"17 levels", QepBytes(seventeen)},
      {"width 24", poke(QEP_AT_WIDTH, 24, true)},
      {"4 x 4", QepBytes(Palette(4, 4, 0, false))},
      {"16:1", QepBytes(Palette(128, 8, 0, false))},
      {"compression 3", poke(QEP_AT_COMPRESSION, 3, false)},
      {"format 6", poke(QEP_AT_FORMAT, 6, false)},
      {"format 9", poke(QEP_AT_FORMAT, 9, false)},
      {"format 10", poke(QEP_AT_FORMAT, 10, false)},
      {"2 alpha bits", poke(QEP_AT_ALPHABITS, 2, false)},
      {"no decoder for the format", QepBytes(undecodable)},
      {"zero length", {}},
  };
  // DXT support is on, so the DXT1 case can't be turned aside for lack of the capability and gets
  // as far as decoding.
  m_device->m_caps.m_texFmtDxt = 1;
  for (const Case& c : cases) {
    std::string name = "Bad" + std::to_string(m_serial++);
    m_install.Write("Data/" + name + ".qep", c.file);
    CStatus status;
    HTEXTURE t = Create(name.c_str(), status);
    TextureGetGxTex(t, 1, &status);
    EXPECT_TRUE(IsDefault(t)) << c.what;
    // The same status goes to Create and to the wait, so a failure found at either stage is
    // counted, and one reported by both would show as 2.
    EXPECT_EQ(Messages(status), 1u) << c.what;
    EXPECT_EQ(status.GetMaxSeverity(), 3) << c.what;
  }
  // Load failures belong to the caller's status; the global one stays empty through all the cases.
  EXPECT_TRUE(StatusGetGlobal().IsOk());
}

TEST_F(TextureQepTest, DecodeFailureStaysCachedAndWaitersHearWhy) {
  m_device->m_caps.m_texFmtDxt = 1;
  m_install.Write("Data/Odd.qep", QepBytes(Palette(16, 16, 0, false, PIXEL_DXT1)));
  CStatus status;
  HTEXTURE t = Create("odd", status);
  TextureGetGxTex(t, 1, &status);
  ASSERT_NE(status.Head(), nullptr);
  EXPECT_STREQ(status.Head()->text, "Texture failure: \"odd.qep\" decompression failed.\n");
  // The failed texture keeps its cache entry, and names compare without case, so a second request
  // gets the same handle and doesn't read the file again.
  EXPECT_EQ(Create("ODD", status), t);
}

TEST_F(TextureQepTest, ImageOnlyTexturesDecodeIntoTheirFormat) {
  m_install.Write("Data/Portrait.qep", QepBytes(Palette(16, 16, 1, true)));
  // No portrait.tga exists, so the loader goes on to the QEP. With no layout asked for, the file's
  // one alpha bit selects Argb1555.
  HTEXTURE t = Keep(TextureCreateImageAsync("portrait.tga", PIXEL_UNSPECIFIED));
  ASSERT_TRUE(t);
  void** image = TextureGetImage(t, 1);
  ASSERT_NE(image, nullptr);
  uint32_t w, h, alpha;
  EGxTexFormat gx;
  EPixelFormat format;
  int32_t opaque;
  ASSERT_TRUE(TextureGetImageInfo(t, &w, &h, &gx, &format, &opaque, &alpha, 0));
  EXPECT_EQ(format, PIXEL_ARGB1555);
  EXPECT_EQ(w, 16u);
  // An image-only request for a file that doesn't exist returns null, unlike TextureCreate, which
  // hands out the default texture.
  EXPECT_EQ(TextureCreateImageAsync("missing", PIXEL_ARGB8888), nullptr);
}

// A Targa that exists is read at once into the layout asked for, or the one its alpha
// chooses: pixel (x, y) of the 8 x 8 pattern is b = 16x + 1, g = 16y + 2, r = x + y + 3,
// a = 0x80 + x + y, bottom row first in the file.
TEST_F(TextureQepTest, ImageOnlyTargaFilesConvertIntoTheirLayout) {
  TgaSpec s;
  s.width = s.height = 8;
  s.depth = 32;
  s.descriptor = 8;
  s.data = TgaPattern(8, 8, 4);
  s.data[3] = 0x10;  // pixel (0, 0): alpha 0x10, whose top bits are 0
  m_install.Write("Data/Layer.tga", TgaBytes(s));
  auto rgb565 = [](uint32_t x, uint32_t y) {
    uint32_t b = 16 * x + 1, g = 16 * y + 2, r = x + y + 3;
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  };
  const struct {
    EPixelFormat asked, kept;
  } cases[] = {{PIXEL_ARGB2565, PIXEL_ARGB2565}, {PIXEL_UNSPECIFIED, PIXEL_ARGB4444}, {PIXEL_ARGB8888, PIXEL_ARGB8888}};
  for (const auto& c : cases) {
    HTEXTURE t = Keep(TextureCreateImageAsync("layer.tga", c.asked));
    ASSERT_TRUE(t);
    uint32_t w, h, alpha;
    EGxTexFormat gx;
    EPixelFormat format;
    int32_t opaque;
    ASSERT_TRUE(TextureGetImageInfo(t, &w, &h, &gx, &format, &opaque, &alpha, 0));
    EXPECT_EQ(format, c.kept);
    // With no layout given the reported alpha is that of the chosen Argb4444, 4 bits; with an
    // explicit layout it is the file's 8 bits.
    EXPECT_EQ(alpha, c.asked == PIXEL_UNSPECIFIED ? 4u : 8u);
    EXPECT_FALSE(opaque);
    const uint8_t* level = static_cast<const uint8_t*>(TextureGetImage(t, 0)[0]);
    if (c.kept != PIXEL_ARGB2565) continue;
    // Top row first: the file's last row (y = 7) leads.
    uint16_t first;
    memcpy(&first, level, 2);
    // At (0, 7) blue is 1, green 114 and red 10, which pack to 1 << 11 | 28 << 5 | 0 = 0x0B80.
    EXPECT_EQ(first, rgb565(0, 7));
    // The alpha plane follows the 64 pixels: the top two bits of each, four to a byte;
    // the bottom row's first four are 0x10, 0x81, 0x82, 0x83.
    EXPECT_EQ(level[128], 0xAA);
    // The bottom row begins at pixel 56, so its alpha starts at byte 56 / 4 = 14. The first pixel
    // sits in the lowest two bits: 0, 2, 2, 2 give 0xA8.
    EXPECT_EQ(level[128 + 14], uint8_t(0 | 2 << 2 | 2 << 4 | 2 << 6));
  }
  // An opaque Targa asked for layout 9 has no alpha plane to keep.
  s.depth = 24;
  s.descriptor = 0;
  s.data = TgaPattern(8, 8, 3);
  m_install.Write("Data/Opaque.tga", TgaBytes(s));
  uint32_t w, h, alpha;
  EGxTexFormat gx;
  EPixelFormat format;
  int32_t opaque;
  HTEXTURE t = Keep(TextureCreateImageAsync("opaque.tga", PIXEL_ARGB2565));
  ASSERT_TRUE(TextureGetImageInfo(t, &w, &h, &gx, &format, &opaque, &alpha, 0));
  // A file without alpha drops the plane and keeps plain 5-6-5 pixels, so callers must use the
  // format reported here and not the one they asked for.
  EXPECT_EQ(format, PIXEL_RGB565);
  EXPECT_TRUE(opaque);
}

}  // namespace
