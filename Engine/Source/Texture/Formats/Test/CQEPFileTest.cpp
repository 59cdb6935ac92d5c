/*
 * Checks CQEPFile against small QEP files built in memory, so each expected byte can be worked out
 * by hand. PaletteSpec and DirectSpec describe a file, QepBytes turns the description into bytes,
 * and OpenMemory reads them; the tests then fetch levels through Lock, Lock2, CopyMips or
 * CopyMips2. Some of these calls return pointers into the caller's bytes, so the byte vector has
 * to outlive their use. Further tests damage single header fields, cut files short and open files
 * by name through a test installation.
 */
#include "Texture/Formats/CQEPFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "SMem.h"
#include "TestQepWriter.h"
#include "TestTextureFiles.h"
#include "Texture/Mip.h"

namespace {

// A palettised spec whose palette entry i is (b, g, r, unused) = (i, 255 - i, i / 2, 0x5A).
QepSpec PaletteSpec(uint32_t w, uint32_t h, uint8_t alphaBits, bool mips) {
  // The fourth palette byte, 0x5A, is a marker that must not turn up as alpha. The formulas give
  // neighbouring pixels different indices and alpha values, so a wrong offset or nibble order
  // shows.
  QepSpec s;
  s.compression = 1;
  s.alphaBits = alphaBits;
  s.pixelFormat = 8;
  s.hasMips = mips;
  s.width = w;
  s.height = h;
  for (int i = 0; i < 256; ++i) {
    s.palette[i][0] = uint8_t(i);
    s.palette[i][1] = uint8_t(255 - i);
    s.palette[i][2] = uint8_t(i / 2);
    s.palette[i][3] = 0x5A;
  }
  // Without mips there is exactly one level; with them the full chain is built.
  uint32_t levels = mips ? MipLevelCount(w, h) : 1;
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(
        QepSide(w, l), QepSide(h, l), alphaBits, l, [](uint32_t x, uint32_t y, uint32_t) { return x + 3 * y; },
        [](size_t j, uint32_t) { return uint32_t(j * 5 + 1); }));
  return s;
}

// Takes hasMips from the number of levels passed, so a test that adds its levels later has to set
// it itself.
QepSpec DirectSpec(uint8_t format, uint32_t w, uint32_t h, const std::vector<Bytes>& levels) {
  QepSpec s;
  s.pixelFormat = format;
  s.hasMips = levels.size() > 1;
  s.width = w;
  s.height = h;
  s.levels = levels;
  return s;
}

TEST(CQEPFile, FourBitAlphaLevelAsArgb4444) {
  Bytes file = QepBytes(PaletteSpec(64, 16, 4, true));
  CQEPFile qep;
  ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
  // The longer side decides: 64, 32, 16, 8, 4, 2, 1 are 7 levels, numbered 0 to 6.
  EXPECT_EQ(qep.NumMips(), 7u);
  const void* bits = nullptr;
  uint32_t stride = 0, size = 0;
  ASSERT_TRUE(qep.GetLockSize(PIXEL_ARGB4444, 3, &size, &stride));
  // Level 3 of 64 x 16 is 8 x 2 pixels: 8 * 2 bytes make a row of 16, and two rows make 32.
  EXPECT_EQ(size, 32u);
  EXPECT_EQ(stride, 16u);
  ASSERT_TRUE(qep.Lock(PIXEL_ARGB4444, 3, &bits, &stride));
  const uint8_t* p = static_cast<const uint8_t*>(bits);
  // Alpha values are j * 5 + 1: pixel 0 gets 1 (low nibble), pixel 1 gets 6 (high nibble).
  EXPECT_EQ(p[1] >> 4, 1);
  // Byte 3 is the high byte of pixel 1, whose top four bits hold alpha. The stored 6 widens to 6 *
  // 17 = 102 and narrows back to 102 >> 4 = 6.
  EXPECT_EQ(p[3] >> 4, 6);
  EXPECT_TRUE(qep.Unlock(3));
  EXPECT_FALSE(qep.Lock(PIXEL_ARGB4444, 7, &bits, &stride));
}

TEST(CQEPFile, ExactExpansionToArgb8888) {
  QepSpec s = PaletteSpec(16, 16, 0, false);
  // Points pixel 0 at palette entry 255, which is blue 255, green 0, red 255 / 2 = 127.
  s.levels[0][0] = 255;
  Bytes file = QepBytes(s);
  CQEPFile qep;
  ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
  const void* bits = nullptr;
  uint32_t stride = 0;
  ASSERT_TRUE(qep.Lock(PIXEL_ARGB8888, 0, &bits, &stride));
  const uint8_t* p = static_cast<const uint8_t*>(bits);
  EXPECT_EQ(0, memcmp(p, "\xff\x00\x7f\xff", 4));  // the last entry; its fourth byte never shows
  for (uint32_t j = 0; j < 256; ++j) EXPECT_EQ(p[j * 4 + 3], 0xFF) << j;
  qep.Unlock(0);

  // One alpha bit and a first alpha byte of 0x01: pixel 0 opaque, 1-7 clear.
  QepSpec one = PaletteSpec(8, 8, 1, false);
  // The 8 x 8 indices fill bytes 0 to 63, so byte 64 is the first of the alpha plane; its bit 0
  // belongs to pixel 0.
  one.levels[0][64] = 0x01;
  file = QepBytes(one);
  ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
  ASSERT_TRUE(qep.Lock(PIXEL_ARGB8888, 0, &bits, &stride));
  p = static_cast<const uint8_t*>(bits);
  EXPECT_EQ(p[3], 0xFF);
  for (int j = 1; j < 8; ++j) EXPECT_EQ(p[j * 4 + 3], 0) << j;
  qep.Unlock(0);
}

// Fills a level with one colour that no 16-bit format can store exactly and checks that the
// dithered pixels vary while their mean stays close to it.
TEST(CQEPFile, DitheredFlatColourAveragesToTheInput) {
  struct Case {
    EPixelFormat format;
    uint32_t redShift, redBits;
  } cases[] = {{PIXEL_ARGB4444, 8, 4}, {PIXEL_ARGB1555, 10, 5}, {PIXEL_RGB565, 11, 5}, {PIXEL_ARGB2565, 11, 5}};
  QepSpec s = PaletteSpec(32, 32, 8, false);
  s.palette[7][2] = 100;  // red between two steps in every depth
  // Overwrites the 32 * 32 = 1,024 indices and leaves the alpha plane behind them alone.
  std::fill(s.levels[0].begin(), s.levels[0].begin() + 1024, 7);
  Bytes file = QepBytes(s);
  for (const Case& c : cases) {
    CQEPFile qep;
    ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
    const void* bits = nullptr;
    uint32_t stride = 0;
    ASSERT_TRUE(qep.Lock(c.format, 0, &bits, &stride));
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    double sum = 0;
    uint32_t top = (1u << c.redBits) - 1;
    bool varied = false;
    for (uint32_t j = 0; j < 1024; ++j) {
      uint32_t word = p[j * 2] | p[j * 2 + 1] << 8;
      uint32_t red = (word >> c.redShift) & top;
      // Plain rounding would give every pixel the level of pixel 0; one differing pixel proves
      // that the error was carried on.
      varied |= red != ((p[0] | p[1] << 8) >> c.redShift & top);
      sum += red * 255.0 / top;
    }
    // The tolerance is one step of the format. In 4 bits, red 100 is 100 / 16 = 6.25 levels, which
    // reads back as about 6.25 * 17 = 106, within 17 of 100.
    EXPECT_NEAR(sum / 1024, 100.0, 255.0 / top) << c.format;
    EXPECT_TRUE(varied) << c.format;
    qep.Unlock(0);
  }
}

TEST(CQEPFile, DirectLevelsInTheirOwnFormat) {
  // The last index byte, 0xE4, is 11 10 01 00 in binary, so the first four texels use colours 0,
  // 1, 2 and 3 in turn.
  Bytes dxt1 = Dxt1Block(0xF800, 0x001F, 0x000000E4);
  Bytes file = QepBytes(DirectSpec(PIXEL_DXT1, 4, 4, {dxt1}));
  CQEPFile qep;
  ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
  EXPECT_FALSE(qep.IsValidMip(1));
  const void* bits = nullptr;
  uint32_t stride = 0;
  ASSERT_TRUE(qep.Lock(PIXEL_DXT1, 0, &bits, &stride));
  EXPECT_EQ(bits, file.data() + 1172);  // no copy
  EXPECT_TRUE(qep.Unlock(0));
  EXPECT_FALSE(qep.Lock(PIXEL_DXT3, 0, &bits, &stride));
  // Room for 4 x 4 pixels of 4 bytes, the largest result asked for in this test.
  uint8_t dest[64];
  EXPECT_FALSE(qep.Lock2(PIXEL_DXT1, 0, dest, &stride));
  ASSERT_TRUE(qep.Lock2(PIXEL_ARGB8888, 0, dest, &stride));
  // Red 31 of 31 comes out as 31 << 3 = 0xF8, not 0xFF: the low bits are not filled.
  EXPECT_EQ(0, memcmp(dest, "\x00\x00\xf8\xff", 4));  // texel 0: colour 0, red

  // Uncompressed direct files: 8888 packs to 4444; 16-bit formats copy as stored.
  Bytes px8888 = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  file = QepBytes(DirectSpec(PIXEL_ARGB8888, 2, 1, {px8888}));
  ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
  ASSERT_TRUE(qep.Lock2(PIXEL_ARGB4444, 0, dest, &stride));
  // The bytes 12 34 56 78 are blue, green, red and alpha; their high nibbles, alpha on top, form
  // 0x7531.
  EXPECT_EQ(dest[0] | dest[1] << 8, 0x7531);
  EXPECT_FALSE(qep.Lock2(PIXEL_ARGB2565, 0, dest, &stride));
  for (uint8_t format : {uint8_t(PIXEL_ARGB1555), uint8_t(PIXEL_ARGB4444), uint8_t(PIXEL_RGB565)}) {
    file = QepBytes(DirectSpec(format, 2, 1, {{1, 2, 3, 4}}));
    ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
    ASSERT_TRUE(qep.Lock2(EPixelFormat(format), 0, dest, &stride));
    EXPECT_EQ(0, memcmp(dest, "\x01\x02\x03\x04", 4));
    EXPECT_FALSE(qep.Lock2(PIXEL_ARGB8888, 0, dest, &stride));  // no expansion exists
  }
}

TEST(CQEPFile, CopyMipsInPlaceAndConverted) {
  // Level 0 has four 8-byte blocks; the 4 x 4, 2 x 2 and 1 x 1 levels still take one whole block
  // each.
  std::vector<Bytes> levels = {Bytes(32, 0x11), Bytes(8, 0x22), Bytes(8, 0x33), Bytes(8, 0x44)};
  Bytes file = QepBytes(DirectSpec(PIXEL_DXT1, 8, 8, levels));
  CQEPFile qep;
  ASSERT_TRUE(qep.OpenMemory(file.data(), file.size()));
  uint64_t bytes = MipBitsSize(PIXEL_ARGB8888, 512, 512);
  void** block = static_cast<void**>(SMemAlloc(uint32_t(bytes), __FILE__, __LINE__, 0));
  // The calls get the address of image and may change it, so block keeps the pointer for SMemFree.
  void** image = block;
  ASSERT_TRUE(qep.CopyMips2(PIXEL_DXT1, &image, bytes, 1, true));
  // With one level skipped, image[0] is level 1, behind the 32 bytes of level 0, and image[2] is
  // level 3 at 32 + 8 + 8 = 48.
  EXPECT_EQ(image[0], file.data() + 1172 + 32);
  EXPECT_EQ(image[2], file.data() + 1172 + 48);
  // A copy through the palettised path, with a skipped level.
  Bytes pal = QepBytes(PaletteSpec(16, 8, 8, true));
  ASSERT_TRUE(qep.OpenMemory(pal.data(), pal.size()));
  ASSERT_TRUE(qep.CopyMips(PIXEL_ARGB8888, &image, bytes, 1));
  CQEPFile again;
  ASSERT_TRUE(again.OpenMemory(pal.data(), pal.size()));
  const void* bits = nullptr;
  uint32_t stride = 0;
  ASSERT_TRUE(again.Lock(PIXEL_ARGB8888, 2, &bits, &stride));
  // image[1] is level 2 of the file, 4 x 2 pixels of 4 bytes, compared with the same level from a
  // second object.
  EXPECT_EQ(0, memcmp(image[1], bits, 4 * 2 * 4));
  again.Unlock(2);
  // Level 0 alone needs 16 * 8 * 4 = 512 bytes, far more than the 64 offered.
  EXPECT_FALSE(again.CopyMips2(PIXEL_ARGB8888, &image, 64, 0, false));  // block too small
  SMemFree(block, __FILE__, __LINE__, 0);
}

TEST(CQEPFile, DamagedHeadersAreRefused) {
  Bytes good = QepBytes(PaletteSpec(16, 16, 8, true));
  // One row is one change to a good file: value goes in at offset at, as 32 bits when word is set,
  // otherwise as a single byte.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool word;
  } cases[] = {
      {"magic", 0, 'X', false},
      {"type", 4, 2, true},
      {"compression 3", QEP_AT_COMPRESSION, 3, false},
      {"compression 0", QEP_AT_COMPRESSION, 0, false},
      {"2 alpha bits", QEP_AT_ALPHABITS, 2, false},
      {"format 6", QEP_AT_FORMAT, 6, false},
      {"format 9", QEP_AT_FORMAT, 9, false},
      {"format 10", QEP_AT_FORMAT, 10, false},
      {"width 12", QEP_AT_WIDTH, 12, true},
      {"height 0", QEP_AT_HEIGHT, 0, true},
      {"width grows past its levels", QEP_AT_WIDTH, 32, true},
      {"offset outside", QEP_AT_OFFSETS + 4, 0xFFFFFF00u, true},
      {"size outside", QEP_AT_SIZES, 0x7FFFFFFFu, true},
      {"level too small", QEP_AT_SIZES + 8, 3, true},
      {"level missing", QEP_AT_SIZES + 16, 0, true},
  };
  CQEPFile qep;
  // The undamaged file must open first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(qep.OpenMemory(good.data(), good.size()));
  for (const Case& c : cases) {
    // A fresh copy per case keeps the damages from adding up.
    Bytes bad = good;
    if (c.word) {
      Poke32(bad, c.at, c.value);
    } else {
      bad[c.at] = uint8_t(c.value);
    }
    EXPECT_FALSE(qep.OpenMemory(bad.data(), bad.size())) << c.what;
  }
  // 1171 is one byte short of offset 1172, where the level data starts; the last cut takes a
  // single byte from the end.
  for (size_t cut : {size_t(0), size_t(100), size_t(1171), good.size() - 1})
    EXPECT_FALSE(qep.OpenMemory(good.data(), cut)) << cut;
  // 17 levels: 65536 x 1 with mips.
  QepSpec wide = DirectSpec(PIXEL_ARGB8888, 65536, 1, {});
  wide.hasMips = 1;
  for (uint32_t l = 0; l < 17; ++l) wide.levels.push_back(Bytes(4, 0));
  Bytes wideFile = QepBytes(wide);
  EXPECT_FALSE(qep.OpenMemory(wideFile.data(), wideFile.size()));
  // Direct files: DXT bits of the format but format 8 has no stored form.
  Bytes direct8 = QepBytes(DirectSpec(8, 4, 4, {Bytes(64, 0)}));
  EXPECT_FALSE(qep.OpenMemory(direct8.data(), direct8.size()));
  // 16-bit conversions refuse levels wider than 1,024.
  Bytes wideRow = QepBytes(PaletteSpec(2048, 1, 0, false));
  ASSERT_TRUE(qep.OpenMemory(wideRow.data(), wideRow.size()));
  const void* bits = nullptr;
  uint32_t stride = 0;
  // The dither keeps its error rows in arrays of fixed width, so a wider level is refused. The
  // 32-bit expansion uses no such rows and accepts the same level.
  EXPECT_FALSE(qep.Lock(PIXEL_RGB565, 0, &bits, &stride));
  EXPECT_TRUE(qep.Lock(PIXEL_ARGB8888, 0, &bits, &stride));
  qep.Unlock(0);
}

TEST(CQEPFile, OpenReadsWholeFiles) {
  TestInstall install;
  Bytes file = QepBytes(PaletteSpec(8, 8, 1, false));
  install.Write("Data/Textures/Icon.qep", file);
  install.Write("Data/Textures/Cut.qep", Bytes(file.begin(), file.end() - 1));
  install.Write("Data/Textures/Empty.qep", {});
  CQEPFile qep;
  // The name differs from the written path in case and slashes and has no Data folder, so this
  // also covers how names are resolved.
  EXPECT_TRUE(qep.Open("textures\\icon.qep"));
  EXPECT_FALSE(qep.Open("textures\\cut.qep"));
  EXPECT_FALSE(qep.Open("textures\\empty.qep"));
  EXPECT_FALSE(qep.Open("textures\\missing.qep"));
}

}  // namespace
