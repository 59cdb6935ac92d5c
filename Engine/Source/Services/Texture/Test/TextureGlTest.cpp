// Textures filled into the OpenGL device under Mesa's software renderer, drawn and read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/Status.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"
#include "TestQepWriter.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"
#include "Texture/Mip.h"

using namespace NQuorrel;
using namespace gltest;

namespace {

// The window is 64 pixels square, so an 8 x 8 texture drawn over it gives each texel an 8 x 8
// block of pixels.
constexpr int kW = 64;
constexpr int kH = 64;

// One device, one file reader and one texture system serve the whole suite, built by Start and
// taken down by Stop. Each test only pushes render states, clears the window and releases its own
// handles.
class TextureGlTest : public testing::Test {
protected:
  static void Start() {
    ASSERT_NE(CreateDevice(kW, kH), nullptr);
    AsyncFileReadStart();
    TextureInitialize();
  }
  static void Stop() {
    // Reads in flight finish first, then the texture system goes while the reader still exists,
    // and the device goes last because freeing pooled textures still needs it.
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  static void SetUpTestSuite() { Start(); }
  static void TearDownTestSuite() { Stop(); }
  void SetUp() override {
    GxRsPush();
    PixelProjection(kW, kH);
    GxXformSetViewport(0, 1, 0, 1, 0, 1);
    GxSceneSetClearColor(CImVector(0, 0, 0, 0xFF));
    GxSceneClear(3);
  }
  void TearDown() override {
    // The render state holds the raw device texture, so it is unbound before the handles that own
    // it are released.
    GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
    for (HTEXTURE t : m_handles) HandleRelease(t);
    m_handles.clear();
    GxRsPop();
  }
  // Draws the named texture over the window with nearest sampling.
  HTEXTURE Draw(const char* name) {
    CStatus status;
    HTEXTURE t = TextureCreate(name, CGxTexFlags(GxTex_Nearest, 0, 0, 0, 0, 0, 1), &status, 0);
    m_handles.push_back(t);
    // Waiting here ends the asynchronous read, so the quad is drawn with the loaded texture and
    // any load message lands in status.
    CGxTex* gxTex = TextureGetGxTex(t, 1, &status);
    EXPECT_TRUE(status.IsOk()) << name;
    GxRsSet(GxRs_Texture0, static_cast<void*>(gxTex));
    Quad(0, 0, kW, kH, CImVector(0xFF, 0xFF, 0xFF, 0xFF), true);
    return t;
  }
  TestInstall m_install;
  std::vector<HTEXTURE> m_handles;
};

// An 8 x 8 direct QEP whose left half is one 32-bit colour and right half another.
QepSpec Halves(uint32_t left, uint32_t right) {
  QepSpec s;
  s.width = s.height = 8;
  Bytes level;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Put32(level, x < 4 ? left : right);
  s.levels = {level};
  return s;
}

TEST_F(TextureGlTest, Argb8888IsExact) {
  m_install.Write("Data/Halves.qep", QepBytes(Halves(0xFF123456u, 0xFFABCDEFu)));
  Draw("halves");
  // Window x 10 falls in texel 10 / 8 = 1 on the left, x 50 in texel 6 on the right. Tolerance 0
  // asks for exact bytes.
  EXPECT_TRUE(Near(Pixel(10, 30), {0x12, 0x34, 0x56}, 0));
  EXPECT_TRUE(Near(Pixel(50, 30), {0xAB, 0xCD, 0xEF}, 0));
}

TEST_F(TextureGlTest, DitheredPaletteIsWithinOneStep) {
  QepSpec s;
  s.compression = 1;
  s.pixelFormat = 8;  // no alpha: Rgb565
  s.width = s.height = 8;
  s.palette[3][0] = 200;
  s.palette[3][1] = 100;
  s.palette[3][2] = 50;
  s.levels = {Bytes(64, 3)};
  m_install.Write("Data/Flat.qep", QepBytes(s));
  Draw("flat");
  // Rgb565 keeps 5 bits of red and blue, a step of 8, which is the tolerance. Palette entries are
  // stored blue first, hence 200, 100, 50 is read back as 50, 100, 200.
  for (int x : {4, 20, 44, 60}) EXPECT_TRUE(Near(Pixel(x, 30), {50, 100, 200}, 8)) << x;
}

TEST_F(TextureGlTest, TargaIsExact) {
  TgaSpec s;
  s.width = s.height = 8;
  s.depth = 24;
  for (int i = 0; i < 64; ++i) s.data.insert(s.data.end(), {0x10, 0x80, 0xF0});
  m_install.Write("Data/Plain.tga", TgaBytes(s));
  Draw("plain.tga");
  EXPECT_TRUE(Near(Pixel(30, 30), {0xF0, 0x80, 0x10}, 0));
}

// A DXT1 image of one 5-6-5 colour, all levels.
QepSpec SolidDxt1(uint32_t side, uint16_t color) {
  QepSpec s;
  s.pixelFormat = PIXEL_DXT1;
  s.hasMips = 1;
  s.width = s.height = side;
  for (uint32_t l = 0; l < MipLevelCount(side, side); ++l) {
    Bytes level;
    uint32_t blocks = uint32_t(MipLevelSize(l, side, side, PIXEL_DXT1) / 8);
    for (uint32_t b = 0; b < blocks; ++b) {
      // Both end colours are equal, which selects DXT1's three-colour mode; index 0 keeps every
      // texel opaque, where index 3 would be transparent.
      Bytes block = Dxt1Block(color, color, 0);
      level.insert(level.end(), block.begin(), block.end());
    }
    s.levels.push_back(level);
  }
  return s;
}

TEST_F(TextureGlTest, DxtWithAndWithoutTheExtension) {
  m_install.Write("Data/Dxt.qep", QepBytes(SolidDxt1(8, 0x07E0)));       // green
  m_install.Write("Data/Large.qep", QepBytes(SolidDxt1(1024, 0xF800)));  // red, clamped to 512
  ASSERT_TRUE(GxCaps().m_texFmtDxt);
  Draw("dxt");
  EXPECT_TRUE(Near(Pixel(30, 30), {0, 252, 0}, 4));
  HTEXTURE large = Draw("large");
  uint32_t w = 0, h = 0;
  TextureGetSize(large, &w, &h);
  EXPECT_EQ(w, 512u);
  EXPECT_TRUE(Near(Pixel(30, 30), {248, 0, 0}, 8));
  // The fixture is taken down and rebuilt by hand so that the variable is already set when the
  // second device is created.
  TearDown();
  Stop();
  setenv("GL_EXT_texture_compression_s3tc", "0", 1);
  Start();
  SetUp();
  EXPECT_FALSE(GxCaps().m_texFmtDxt);
  Draw("dxt");
  EXPECT_TRUE(Near(Pixel(30, 30), {0, 252, 0}, 4));
  Draw("large");
  EXPECT_TRUE(Near(Pixel(30, 30), {248, 0, 0}, 8));
  // This last rebuild gives later tests a device with DXT again and leaves gtest's own TearDown a
  // pushed state to pop.
  TearDown();
  Stop();
  unsetenv("GL_EXT_texture_compression_s3tc");
  Start();
  SetUp();
}

}  // namespace
