/*
 * Runs generated Targa files through the texture system and checks row order, added alpha,
 * separate files for lower levels, run-length and colour-mapped data, and damaged input. Failures
 * come in two kinds: a bad header makes creation return the default texture with a message for the
 * caller, while bad pixels show only when the device asks for them, which gives a white texture
 * and a message in the global status.
 */
#include <cstring>

#include "Services/Texture/Test/TextureFixture.h"
#include "Texture/Formats/CTgaFile.h"

namespace {

class TextureTgaTest : public TextureFixture {
protected:
  HTEXTURE Load(const std::string& name, const TgaSpec& spec, CStatus& status, EGxTexFilter filter = GxTex_Linear) {
    m_install.Write("Data/" + name + ".tga", TgaBytes(spec));
    return Create((name + ".tga").c_str(), status, filter);
  }
  // The pattern holds depth / 8 bytes a pixel, so the depth must be a whole number of bytes.
  // Descriptor 0 means no alpha bits and the bottom row first.
  static TgaSpec Plain(uint16_t w, uint16_t h, uint8_t depth = 24, uint8_t descriptor = 0) {
    TgaSpec s;
    s.width = w;
    s.height = h;
    s.depth = depth;
    s.descriptor = descriptor;
    s.data = TgaPattern(w, h, depth / 8);
    return s;
  }
};

TEST_F(TextureTgaTest, PixelsArriveTopRowFirstWithAlpha) {
  CStatus status;
  HTEXTURE t = Load("Plain", Plain(8, 8), status);
  const auto& levels = Levels(t);
  ASSERT_EQ(levels.size(), 1u);
  // The file's last row (y = 7) comes first; alpha 255 is added.
  Bytes expect;
  // The pattern gives each pixel its own value, so comparing the first pixel is enough to tell
  // whether the rows were turned over.
  TgaPatternPixel(expect, 0, 7, 3);
  EXPECT_EQ(0, memcmp(levels[0].data(), expect.data(), 3));
  EXPECT_EQ(levels[0][3], 0xFF);
  EXPECT_TRUE(TextureIsOpaque(t));
  // Top-first 32-bit files keep their order and alpha.
  HTEXTURE top = Load("Top", Plain(8, 8, 32, 8 | TGA_DESC_TOPFIRST), status);
  Bytes first;
  TgaPatternPixel(first, 0, 0, 4);
  EXPECT_EQ(0, memcmp(Levels(top)[0].data(), first.data(), 4));
  EXPECT_FALSE(TextureIsOpaque(top));
  EXPECT_TRUE(status.IsOk());
  EXPECT_TRUE(StatusGetGlobal().IsOk());
}

TEST_F(TextureTgaTest, LevelFilesAndTheBoxFilter) {
  TgaSpec base = Plain(16, 8, 32, 8 | TGA_DESC_TOPFIRST);
  TgaSpec level1 = Plain(8, 4, 32, 8 | TGA_DESC_TOPFIRST);
  std::fill(level1.data.begin(), level1.data.end(), 0x30);
  // The level file is written before the base is loaded, so it is there when the loader looks for
  // it. Its constant 0x30 differs from the base's pattern, which proves level 1 came from this
  // file and not from filtering level 0.
  m_install.Write("Data/Lod_mip1.tga", TgaBytes(level1));
  CStatus status;
  HTEXTURE t = Load("Lod", base, status, GxTex_LinearMipNearest);
  const auto& levels = Levels(t);
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[1], Bytes(8 * 4 * 4, 0x30));
  EXPECT_EQ(levels[2], Bytes(4 * 2 * 4, 0x30));  // filtered from level 1
  EXPECT_EQ(levels[4], Bytes(4, 0x30));
}

TEST_F(TextureTgaTest, RleAndColourMappedFiles) {
  TgaSpec rle = Plain(8, 8, 24, TGA_DESC_TOPFIRST);
  rle.imageType = 10;
  // The top bit of 0xBF marks a run and the low seven bits hold its length less one: 0x3F + 1 = 64
  // pixels.
  rle.data = {0xBF, 1, 2, 3};  // 64 pixels in one run crossing every row
  TgaSpec mapped = Plain(8, 8, 8, TGA_DESC_TOPFIRST);
  mapped.imageType = 9;
  mapped.mapLength = 1;
  mapped.map = {7, 8, 9};
  // One run of 64 pixels of index 0, the only entry in the map.
  mapped.data = {0xBF, 0};
  CStatus status;
  const auto& a = Levels(Load("Rle", rle, status))[0];
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(0, memcmp(a.data() + i * 4, "\x01\x02\x03\xff", 4)) << i;
  const auto& m = Levels(Load("Mapped", mapped, status))[0];
  // Pixel 63 is the last one, so this also shows that the run reached the end of the image.
  EXPECT_EQ(0, memcmp(m.data() + 63 * 4, "\x07\x08\x09\xff", 4));
  EXPECT_TRUE(status.IsOk());
}

TEST_F(TextureTgaTest, DamagedFiles) {
  struct Case {
    const char* what;
    TgaSpec spec;
    bool atFill;  // the header passes: the pixels fail when the device asks
  };
  // The pattern is made with 24 bits where 16 are asked for, and the header's depth is set
  // afterwards. Only the type and depth are at issue in these cases.
  auto typed = [](uint8_t type, uint8_t depth) {
    TgaSpec s = Plain(8, 8, depth == 16 ? 24 : depth);
    s.imageType = type;
    s.depth = depth;
    return s;
  };
  TgaSpec badIndex = Plain(8, 8, 8);
  badIndex.imageType = 1;
  badIndex.mapLength = 1;
  badIndex.map = {1, 2, 3};
  // The map has one entry, so index 1 is the first one outside it.
  badIndex.data = Bytes(64, 1);
  TgaSpec map16 = badIndex;
  map16.mapEntryBits = 16;
  map16.map = {1, 2};
  map16.data = Bytes(64, 0);
  TgaSpec huge = Plain(8, 8);
  huge.width = huge.height = 65535;
  TgaSpec past = Plain(8, 8);
  // An 8 x 8 image at 24 bits needs 192 bytes, so the data stops partway through the pixels.
  past.data.resize(100);
  TgaSpec badRle = Plain(8, 8);
  badRle.imageType = 10;
  // 0xFF starts a run of 128 pixels, twice what the 64-pixel image can hold.
  badRle.data = {0xFF, 1, 2, 3};
  TgaSpec wide = Plain(128, 8);
  std::vector<Case> cases = {
      {"type 0", typed(0, 24), true},
      {"type 3", typed(3, 8), true},
      {"type 11", typed(11, 8), true},
      {"16-bit pixels", typed(2, 16), true},
      {"index out of range", badIndex, true},
      {"16-bit map", map16, false},
      {"65535 square", huge, false},
      {"data past the end", past, true},
      {"bad RLE", badRle, true},
      {"16:1", wide, false},
  };
  for (const Case& c : cases) {
    std::string name = std::string("Bad") + std::to_string(&c - cases.data());
    // Pixel failures report to the global status, so it is emptied for each case; otherwise the
    // count of 1 below would include earlier ones.
    StatusGetGlobal().Clear();
    CStatus status;
    HTEXTURE t = Load(name, c.spec, status);
    if (c.atFill) {
      const auto& levels = Levels(t);
      ASSERT_EQ(levels.size(), 1u) << c.what;
      EXPECT_EQ(levels[0], Bytes(levels[0].size(), 0xFF)) << c.what;  // white
      // Creation had already succeeded on the header, so the caller's status stays empty and the
      // message is found in the global one.
      EXPECT_TRUE(status.IsOk()) << c.what;
      EXPECT_EQ(Messages(StatusGetGlobal()), 1u) << c.what;
    } else {
      EXPECT_TRUE(IsDefault(t)) << c.what;
      EXPECT_EQ(Messages(status), 1u) << c.what;
      EXPECT_TRUE(StatusGetGlobal().IsOk()) << c.what;
    }
  }
}

}  // namespace
