/*
 * Drives CTgaFile with small TGA files built in memory and compares pixels and header fields with
 * values worked out beforehand. Reading tests describe a file in a TgaSpec, store its bytes in a
 * TestInstall and load it by name, with ReadImage after Open. Writing tests start from SetImage
 * instead, then examine the file on disk or read it back through a second CTgaFile. Malformed
 * input has to fail at a stated stage: in Open, or later in ReadImage.
 */
#include "Texture/Formats/CTgaFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

namespace {

class CTgaFileTest : public testing::Test {
protected:
  // The name opened differs from the path written in letter case and separator, so every load also
  // depends on the lookup accepting both. ReadImage runs only when Open succeeds.
  bool Load(const TgaSpec& spec, uint32_t flags, const Bytes& tail = {}) {
    Bytes bytes = TgaBytes(spec);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    m_install.Write("Data/Textures/Test.tga", bytes);
    return m_tga.Open("Textures\\test.tga") && m_tga.ReadImage(flags);
  }
  TestInstall m_install;
  CTgaFile m_tga;
};

TEST_F(CTgaFileTest, TwentyFourBitsGainOpaqueAlpha) {
  TgaSpec s;
  s.width = 3;
  s.height = 2;
  // The identifier sits between the 18-byte header and the pixels, so the comparison below also
  // fails if its 12 bytes are not skipped.
  s.id = "made by hand";
  s.data = TgaPattern(3, 2, 3);
  ASSERT_TRUE(Load(s, TGA_READ_ADD_ALPHA | TGA_READ_EXPAND_MAP));
  ASSERT_NE(m_tga.GetImage32(), nullptr);
  EXPECT_EQ(m_tga.AlphaBits(), 8u);
  Bytes expect = TgaPattern(3, 2, 3);
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(0, memcmp(m_tga.GetImage() + i * 4, expect.data() + i * 3, 3)) << i;
    EXPECT_EQ(m_tga.GetImage()[i * 4 + 3], 0xFF) << i;
  }
}

TEST_F(CTgaFileTest, RowOrderTurnsToTopFirst) {
  TgaSpec s;
  s.width = 2;
  s.height = 3;
  s.depth = 32;
  // The low four descriptor bits give the alpha depth, 8 here; the row-order bit stays clear, so
  // the file counts as bottom row first.
  s.descriptor = 8;
  s.data = TgaPattern(2, 3, 4);
  ASSERT_TRUE(Load(s, 0));
  ASSERT_TRUE(m_tga.SetTopFirst(1));
  EXPECT_TRUE(m_tga.Header().imageDescriptor & TGA_DESC_TOPFIRST);
  // The last row of the file comes first.
  EXPECT_EQ(0, memcmp(m_tga.GetImage(), s.data.data() + 2 * 2 * 4, 8));
  EXPECT_EQ(0, memcmp(m_tga.GetImage() + 16, s.data.data(), 8));
  ASSERT_TRUE(m_tga.SetTopFirst(1));  // already so
}

TEST_F(CTgaFileTest, TwentyFourBitsClaimingAlphaHaveNone) {
  TgaSpec s;
  s.width = s.height = 1;
  // Claims 8 alpha bits that a 3-byte pixel has no room for; the pixel depth decides and the claim
  // is dropped.
  s.descriptor = 8;
  s.data = TgaPattern(1, 1, 3);
  ASSERT_TRUE(Load(s, 0));
  EXPECT_EQ(m_tga.AlphaBits(), 0u);
  EXPECT_EQ(m_tga.Header().bPixelDepth, 24u);
}

TEST_F(CTgaFileTest, RunsCrossRowBoundaries) {
  // 4 x 2, 32 bits: a run of 6 then 2 raw pixels.
  TgaSpec s;
  s.imageType = 10;
  s.width = 4;
  s.height = 2;
  s.depth = 32;
  s.descriptor = 8;
  // A set top bit marks a run and the low seven bits hold the count less one: 0x85 is 6 copies of
  // one pixel, 0x01 is 2 literal pixels. At 4 pixels a row, the run fills row 0 and half of row 1.
  s.data = {0x85, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_TRUE(Load(s, 0));
  EXPECT_EQ(m_tga.Header().imageType, 2u);
  const uint8_t* p = m_tga.GetImage();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0, memcmp(p + i * 4, "\x01\x02\x03\x04", 4)) << i;
  EXPECT_EQ(0, memcmp(p + 24, "\x05\x06\x07\x08\x09\x0a\x0b\x0c", 8));
}

TEST_F(CTgaFileTest, ColourMappedImagesExpand) {
  for (uint8_t type : {uint8_t(1), uint8_t(9)}) {
    TgaSpec s;
    s.imageType = type;
    s.width = 2;
    s.height = 2;
    s.depth = 8;
    s.mapFirst = 10;
    s.mapLength = 2;
    s.map = {1, 2, 3, 4, 5, 6};
    // Indices count from mapFirst, so 10 and 11 select the two entries. The packed form spells the
    // same four pixels as a literal, a run of two and a literal, so both types share the expected
    // bytes.
    s.data = type == 1 ? Bytes{10, 11, 11, 10} : Bytes{0x00, 10, 0x81, 11, 0x00, 10};
    ASSERT_TRUE(Load(s, TGA_READ_ADD_ALPHA | TGA_READ_EXPAND_MAP)) << int(type);
    EXPECT_EQ(m_tga.Header().imageType, 2u);
    EXPECT_EQ(m_tga.Header().bPixelDepth, 32u);
    EXPECT_EQ(0, memcmp(m_tga.GetImage(), "\x01\x02\x03\xff\x04\x05\x06\xff\x04\x05\x06\xff\x01\x02\x03\xff", 16));
    m_tga.Close();
  }
}

TEST_F(CTgaFileTest, MalformedFilesAreRefused) {
  struct Case {
    const char* what;
    TgaSpec spec;
    bool opens;
  };
  auto make = [](uint8_t type, uint16_t w, uint16_t h, uint8_t depth, Bytes data) {
    TgaSpec s;
    s.imageType = type;
    s.width = w;
    s.height = h;
    s.depth = depth;
    s.data = data;
    return s;
  };
  // Two map entries allow indices 0 and 1, so index 2 lies just outside.
  TgaSpec mapped = make(1, 2, 1, 8, {0, 2});
  mapped.mapLength = 2;
  mapped.map = Bytes(6, 7);
  TgaSpec map16 = make(1, 2, 1, 8, {0, 1});
  map16.mapLength = 2;
  map16.mapEntryBits = 16;
  map16.map = Bytes(4, 7);
  TgaSpec mapBelow = mapped;
  mapBelow.mapFirst = 1;
  mapBelow.data = {0, 1};
  TgaSpec noMap = make(1, 2, 1, 8, {0, 1});
  TgaSpec hugeMapped = make(9, 64764, 63741, 8, {0xFF, 0, 0xFF, 1});  // a few bytes claiming 4 G pixels
  hugeMapped.mapLength = 2;
  hugeMapped.map = Bytes(6, 7);
  // Both little-endian indices, 0 and 1, are within the map, which leaves their width as the
  // reason for refusal.
  TgaSpec index16 = mapped;
  index16.depth = 16;
  index16.data = {0, 0, 1, 0};
  // The short inputs miss by little: 47 of 48 bytes for 4 x 4 at 24 bits, a run of 5 (0x84) or 3
  // (0x82) for 4 pixels, and a literal packet of 4 pixels (0x03) with 6 of its 12 bytes.
  Case cases[] = {
      {"type 0", make(0, 2, 2, 24, Bytes(12, 0)), true},
      {"grey type 3", make(3, 2, 2, 8, Bytes(4, 0)), true},
      {"grey RLE type 11", make(11, 2, 2, 8, {0x83, 0}), true},
      {"16-bit true colour", make(2, 2, 2, 16, Bytes(8, 0)), true},
      {"32 bits without alpha bits", make(2, 1, 1, 32, Bytes(4, 0)), true},
      {"index past the map", mapped, true},
      {"index below the first entry", mapBelow, true},
      {"16-bit map entries", map16, false},
      {"mapped without a map", noMap, true},
      {"16-bit indices", index16, true},
      {"65535 x 65535", make(2, 65535, 65535, 24, Bytes(30, 0)), true},
      {"65535 x 65535 RLE", make(10, 65535, 65535, 24, {0xFF, 1, 2, 3}), true},
      {"huge mapped RLE", hugeMapped, true},
      {"data cut short", make(2, 4, 4, 24, Bytes(47, 0)), true},
      {"run past the image", make(10, 2, 2, 24, {0x84, 1, 2, 3}), true},
      {"raw packet past the data", make(10, 2, 2, 24, {0x03, 1, 2, 3, 4, 5, 6}), true},
      {"runs end early", make(10, 2, 2, 24, {0x82, 1, 2, 3}), true},
      {"zero width", make(2, 0, 4, 24, {}), true},
  };
  for (const Case& c : cases) {
    m_install.Write("Data/Textures/Bad.tga", TgaBytes(c.spec));
    CTgaFile tga;
    EXPECT_EQ(tga.Open("textures\\bad.tga"), c.opens) << c.what;
    if (c.opens) {
      EXPECT_FALSE(tga.ReadImage(TGA_READ_ADD_ALPHA | TGA_READ_EXPAND_MAP)) << c.what;
    }
    EXPECT_EQ(tga.GetImage(), nullptr) << c.what;
  }
  // Cut inside the header, the identifier and the colour map.
  Bytes whole = TgaBytes(mapped);
  // 17 is one byte short of the header, and 20 leaves two bytes after it where the map alone needs
  // six.
  for (size_t cut : {size_t(0), size_t(10), size_t(17), size_t(20)}) {
    m_install.Write("Data/Textures/Cut.tga", Bytes(whole.begin(), whole.begin() + cut));
    CTgaFile tga;
    EXPECT_FALSE(tga.Open("textures\\cut.tga")) << cut;
  }
  CTgaFile missing;
  EXPECT_FALSE(missing.Open("textures\\missing.tga"));
}

TEST_F(CTgaFileTest, ScreenshotFileLayout) {
  const uint32_t w = 5, h = 3;
  Bytes pixels = TgaPattern(w, h, 4);
  CTgaFile tga;
  ASSERT_TRUE(tga.SetImage(pixels.data(), w, h, 32, 0, 1, 0));
  ASSERT_TRUE(tga.RemoveAlpha());
  std::string path = m_install.Root() + "shot.tga";
  ASSERT_TRUE(tga.Write(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), 18 + w * h * 3 + 26);
  EXPECT_EQ(file[16], 24);
  EXPECT_EQ(file[17], TGA_DESC_TOPFIRST);
  // The signature has 17 characters; the literal's terminating zero is the 18th byte, which the
  // footer stores too.
  EXPECT_EQ(0, memcmp(file.data() + file.size() - 18, "TRUEVISION-XFILE.", 18));
  EXPECT_EQ(0, memcmp(file.data() + 18, pixels.data(), 3));
  EXPECT_EQ(0, memcmp(file.data() + 21, pixels.data() + 4, 3));
  EXPECT_FALSE(tga.Write((m_install.Root() + "no/such/dir/shot.tga").c_str()));
}

TEST_F(CTgaFileTest, CompressedImagesReadBackAlike) {
  const uint32_t w = 200, h = 3;
  Bytes pixels;
  for (uint32_t i = 0; i < w * h; ++i) {
    uint8_t v = uint8_t(i < 300 ? 7 : i);  // a long flat stretch, then noise
    pixels.insert(pixels.end(), {v, uint8_t(v + 1), uint8_t(v + 2), 0xFF});
  }
  CTgaFile tga;
  ASSERT_TRUE(tga.SetImage(pixels.data(), w, h, 32, 8, 0, 0));
  ASSERT_TRUE(tga.Compress());
  EXPECT_EQ(tga.Header().imageType, 10u);
  EXPECT_LT(tga.ImageSize(), pixels.size());
  // Writing an empty file first yields a path inside the install, which Write then replaces and
  // Open finds by name.
  std::string path = m_install.Write("Data/packed.tga", {});
  ASSERT_TRUE(tga.Write(path.c_str()));
  CTgaFile back;
  ASSERT_TRUE(back.Open("packed.tga"));
  ASSERT_TRUE(back.ReadImage(0));
  EXPECT_EQ(0, memcmp(back.GetImage(), pixels.data(), pixels.size()));
  // Noise alone does not shrink: the image stays plain.
  Bytes noise;
  // Neighbouring pixels differ, so there are no runs to shorten and packet headers would only add
  // bytes; Compress still reports success.
  for (uint32_t i = 0; i < 64; ++i) noise.insert(noise.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)});
  ASSERT_TRUE(tga.SetImage(noise.data(), 8, 8, 24, 0, 0, 0));
  ASSERT_TRUE(tga.Compress());
  EXPECT_EQ(tga.Header().imageType, 2u);
}

TEST_F(CTgaFileTest, AlphaReplacedFromAPlane) {
  Bytes pixels = TgaPattern(2, 1, 3);
  CTgaFile tga;
  ASSERT_TRUE(tga.SetImage(pixels.data(), 2, 1, 24, 0, 0, 0));
  const uint8_t alpha[2] = {9, 200};
  ASSERT_TRUE(tga.SetAlpha(alpha));
  ASSERT_NE(tga.GetImage32(), nullptr);
  EXPECT_EQ(tga.GetImage()[3], 9);
  EXPECT_EQ(tga.GetImage()[7], 200);
  // A null plane means fully opaque and replaces the alpha set before.
  ASSERT_TRUE(tga.SetAlpha(nullptr));
  EXPECT_EQ(tga.GetImage()[7], 255);
}

}  // namespace
