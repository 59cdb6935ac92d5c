/*
 * Exercises the texture manager's cache with small files written into the test installation: how
 * names and flags select a cached texture, which file kind is tried, and what a failed load
 * returns. Further tests cover solid, image-only and unique textures and the usage dump. Handles
 * pass through the fixture's Keep or Create, which release them at the end of the test, except
 * where a test releases one itself.
 */
#include "Services/Texture/Test/TextureFixture.h"

#include <fstream>
#include <iterator>

namespace {

class TextureCacheTest : public TextureFixture {
protected:
  void WriteTga(const std::string& path) {
    TgaSpec s;
    s.width = s.height = 8;
    s.data = TgaPattern(8, 8, 3);
    m_install.Write(path, TgaBytes(s));
  }
  // One level of 256 bytes, which is 8 x 8 pixels at 4 bytes each.
  void WriteQep(const std::string& path) {
    QepSpec s;
    s.width = s.height = 8;
    s.levels = {Bytes(256, 0x40)};
    m_install.Write(path, QepBytes(s));
  }
};

// Slash direction aside, case and a known extension do not matter to the lookup, so both names
// give one handle. The stored name keeps the first caller's spelling with the extension of the
// file found. A different filter changes the flag word and so makes a second texture.
TEST_F(TextureCacheTest, OneTexturePerFileAndFlagWord) {
  WriteTga("Data/Textures/Foo.tga");
  CStatus status;
  HTEXTURE a = Create("Textures\\Foo.TGA", status);
  HTEXTURE b = Create("textures\\foo", status);
  EXPECT_EQ(a, b);
  EXPECT_STREQ(TextureGetName(a), "Textures\\Foo.tga");
  HTEXTURE c = Create("textures\\foo", status, GxTex_Nearest);
  EXPECT_NE(a, c);
  EXPECT_TRUE(status.IsOk());
  EXPECT_TRUE(TextureIsFile(a, "TEXTURES\\FOO.blp"));
  EXPECT_FALSE(TextureIsFile(a, "textures\\foo2"));
}

// Without an extension .qep is preferred; a given .TGA is tried first. An unknown extension such
// as .jpeg counts as part of the name. The second call uses another filter so that it cannot be
// answered from the first call's cache entry.
TEST_F(TextureCacheTest, KindsAreTriedInOrder) {
  WriteTga("Data/Both.tga");
  WriteQep("Data/Both.qep");
  WriteTga("Data/Foo.jpeg.tga");
  CStatus status;
  EXPECT_STREQ(TextureGetName(Create("both", status)), "both.qep");
  EXPECT_STREQ(TextureGetName(Create("Both.TGA", status, GxTex_Nearest)), "Both.tga");
  EXPECT_STREQ(TextureGetName(Create("foo.jpeg", status)), "foo.jpeg.tga");
  EXPECT_TRUE(status.IsOk());
}

// Each failed call adds its own message, three in the end, though the texture is shared.
TEST_F(TextureCacheTest, MissingFilesShareTheGreenTexture) {
  CStatus status;
  HTEXTURE a = Create("textures\\missing", status);
  EXPECT_TRUE(IsDefault(a));
  EXPECT_EQ(Messages(status), 1u);
  EXPECT_EQ(status.GetMaxSeverity(), 3);
  HTEXTURE b = Create("textures\\other", status);
  EXPECT_EQ(a, b);
  HTEXTURE empty = Create("", status);  // interface data may give no name
  EXPECT_EQ(empty, a);
  EXPECT_EQ(Messages(status), 3u);
  EXPECT_TRUE(TextureIsOpaque(a));
}

// Alpha 254 already counts as opaque and 253 does not. An equal colour returns the same handle,
// and the single level begins with the colour's four components.
TEST_F(TextureCacheTest, SolidOpacityAndSharing) {
  HTEXTURE a253 = Keep(TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 253)));
  HTEXTURE a254 = Keep(TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 254)));
  EXPECT_FALSE(TextureIsOpaque(a253));
  EXPECT_TRUE(TextureIsOpaque(a254));
  EXPECT_EQ(Keep(TextureCreateSolid(NQuorrel::CImVector(1, 2, 3, 253))), a253);
  const auto& levels = Levels(a253);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(0, memcmp(levels[0].data(), "\x01\x02\x03\xfd", 4));
}

// Only the last extension decides the kind, whatever its case: "a.b.QEP" is 2.
// TextureOtherFileName swaps kinds 1 and 2 and returns the new one; kind 0 leaves the name as it
// is.
TEST_F(TextureCacheTest, FileNameKinds) {
  struct Case {
    const char* name;
    uint32_t kind;
  } kinds[] = {{"a.tga", 1}, {"a.TgA", 1}, {"a.qep", 2}, {"a.jpeg", 0}, {"a", 0}, {"a.b.QEP", 2}};
  for (const Case& c : kinds) EXPECT_EQ(TextureFileKind(c.name), c.kind) << c.name;
  char out[32];
  EXPECT_EQ(TextureOtherFileName("icon.tga", 1, out, sizeof(out)), 2u);
  EXPECT_STREQ(out, "icon.QEP");
  EXPECT_EQ(TextureOtherFileName("icon.qep", 2, out, sizeof(out)), 1u);
  EXPECT_STREQ(out, "icon.TGA");
  EXPECT_EQ(TextureOtherFileName("icon", 0, out, sizeof(out)), 0u);
  EXPECT_STREQ(out, "icon");
}

TEST_F(TextureCacheTest, ReleasedTexturesLeaveTheCache) {
  WriteTga("Data/Gone.tga");
  CStatus status;
  // Made without the Create helper, because the fixture would release this handle a second time in
  // TearDown.
  HTEXTURE a = TextureCreate("gone", CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1), &status, 0);
  HandleRelease(a);
  m_install.Write("Data/Gone.tga", {});  // now damaged: a new texture must be made
  HTEXTURE b = Create("gone", status);
  EXPECT_TRUE(IsDefault(b));
}

// The larger side sets the mip count: 256 down to 1 is nine levels. The buffer size is 10 x 8 = 80
// bytes of pointers plus 1398100 bytes for the levels from 512 x 512 to 1 x 1.
TEST_F(TextureCacheTest, ImageOnlyAndUniqueTextures) {
  HTEXTURE image = Keep(TextureAllocImage(PIXEL_ARGB4444, 64, 32));
  EXPECT_NE(TextureGetImage(image, 0), nullptr);
  EXPECT_EQ(TextureGetGxTex(image, 0, nullptr), nullptr);
  HTEXTURE unique = Keep(TextureCreateUniqueNamed(nullptr, 32, 32, GxTex_Argb8888, PIXEL_ARGB8888, CGxTexFlags(), 0));
  EXPECT_STREQ(TextureGetName(unique), "Unique Texture No Name");
  uint32_t w = 0, h = 0;
  TextureGetSize(unique, &w, &h);
  EXPECT_EQ(w, 32u);
  EXPECT_EQ(TextureMipCount(256, 32), 9u);
  EXPECT_EQ(g_textureMipBitsSize, 1398180u);  // 10 eight-byte level pointers and 512 x 512 x 4 with levels
}

}  // namespace

namespace {

// The order ignores case: by plain character codes "interface" would follow "World". A 32 x 32
// texture at 32 bits is 4096 bytes, which prints as 0.00 megabytes.
TEST_F(TextureCacheTest, UsageDumpSortsAndCountsCategories) {
  SLogInitialize();
  for (const char* name : {"World\\b", "Character\\Item\\a", "interface\\C"}) {
    HTEXTURE t = Keep(TextureCreateUniqueNamed(name, 32, 32, GxTex_Argb8888, PIXEL_ARGB8888, CGxTexFlags(), 0));
    (void)t;
  }
  std::string path = m_install.Root() + "usage.log";
  HSLOG log = 0;
  ASSERT_TRUE(SLogCreate(path.c_str(), SLOG_FLAG_OPENNOW, &log));
  TextureDumpUsage(log);
  // Closed before the file is read back, so that the whole dump is in it.
  SLogClose(log);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t a = text.find("Character\\Item\\a : GxTex_Argb8888 : 32x32x32bit");
  size_t c = text.find("interface\\C :");
  size_t b = text.find("World\\b :");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, c);
  EXPECT_LT(c, b);
  EXPECT_NE(text.find("character Texture in Mbytes:\t\t0.00"), std::string::npos);
  EXPECT_NE(text.find("Total unused texture in Mbytes:"), std::string::npos);
}

}  // namespace
