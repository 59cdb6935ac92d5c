// On the OpenGL device under a private X server: a layer draws a DejaVu Sans string
// with a red escape; the screenshot holds ink only inside the string's box and red
// only in the escaped word.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFont.h"
#include "Os/OsFile.h"
#include "Services/Screen/Screen.h"
#include "TestGlDevice.h"

using NQuorrel::C3Vector;

namespace {
CGxString* s_string = nullptr;
// Starts at a value the screenshot never reports, so a callback that did not run shows up.
int32_t s_result = -1;

// Clears the scene before drawing, so the string is the only ink in the picture.
int32_t DrawString(void*, const RECTF*, const RECTF*, float) {
  GxSceneClear(3);
  GxuFontRenderString(s_string);
  return 1;
}

void Shot(int32_t result) { s_result = result; }

// The file name holds the time of the shot and cannot be known beforehand, so the file is found by
// its write time. An empty folder gives an empty string.
std::string Newest(const std::string& folder) {
  std::string newest;
  std::filesystem::file_time_type when{};
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (newest.empty() || e.last_write_time() > when) newest = e.path().string(), when = e.last_write_time();
  return newest;
}
}  // namespace

TEST(ScreenDisplay, ScreenshotOfARedEscape) {
  ASSERT_TRUE(gltest::CreateDevice(640, 480));
  GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
  GxuFontInitialize();
  CGxFont* font = nullptr;
  ASSERT_TRUE(GxuFontCreateFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0.05f, &font, 0));
  const char* text = "Hello |cFFFF0000Red|r World";
  C3Vector pos(0.1f, 0.5f, 0.0f);
  ASSERT_TRUE(
      GxuFontCreateString(font, text, 0.05f, &pos, 1.0f, 0.05f, 0.0f, &s_string, GxVJ_Top, GxHJ_Left, 0, nullptr));
  HLAYER layer = nullptr;
  ScrnLayerCreate(nullptr, 1.0f, SCRNLAYER_FULLVIEWPORT, nullptr, DrawString, &layer);
  // Earlier screenshots are removed, so the newest file can only come from this test.
  std::filesystem::remove_all(std::string(OsGetWritePath()) + "/Screenshots");
  ScrnSetScreenshotCallback(Shot);
  ScrnPaint();
  EXPECT_EQ(s_result, 1);

  std::string folder = std::string(OsGetWritePath()) + "/Screenshots";
  std::string path = Newest(folder);
  ASSERT_FALSE(path.empty());
  std::ifstream in(path, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  std::string tga = data.str();
  const uint32_t W = 640, H = 480;
  // A Targa file here is an 18-byte header, three bytes per pixel and a 26-byte footer: 18 +
  // 921600 + 26 = 921644.
  ASSERT_EQ(tga.size(), 18u + W * H * 3 + 26u);
  // The signature's 17 characters are followed by a zero byte that ends the file.
  EXPECT_EQ(tga.substr(tga.size() - 18, 17), "TRUEVISION-XFILE.");
  // This bit of the header's last byte says that the top row is stored first.
  bool topFirst = uint8_t(tga[17]) & 0x20;

  // The box: origin at the top of the first line, the widest line, the text height.
  float width = 0.0f, before = 0.0f, through = 0.0f;
  GxuFontStringWidth(s_string, &width);
  GxuFontGetTextExtent(font, "Hello ", 6, 0.05f, &before, 0, 0);
  // The 19 characters are "Hello " (6), the colour code (10) and "Red" (3). The word therefore
  // lies between the two measured widths.
  GxuFontGetTextExtent(font, "Hello |cFFFF0000Red", 19, 0.05f, &through, 0, 0);
  // Positions and widths are fractions of the window, so the left edge is 0.1 * 640 = 64 pixels.
  // The string height below is added without scaling, as it is already in pixels.
  float left = pos.x * W, right = left + width * W;
  float bottom = pos.y * H, top = bottom + GxuFontGetStringHeight(s_string);
  uint32_t ink = 0, red = 0, outside = 0, redOutside = 0;
  for (uint32_t row = 0; row < H; ++row) {
    // When the top row comes first, row 0 is y = 479.5; the half addresses the pixel's centre.
    float y = float(topFirst ? H - 1 - row : row) + 0.5f;  // pixels up from the bottom
    for (uint32_t x = 0; x < W; ++x) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(tga.data()) + 18 + (size_t(row) * W + x) * 3;
      // Nearly black pixels count as background.
      if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;
      ++ink;
      float fx = float(x) + 0.5f;
      // Two pixels of slack allow for soft glyph edges and rounding.
      if (fx < left - 2 || fx > right + 2 || y < bottom - 2 || y > top + 2) ++outside;
      // Targa pixels are stored blue, green, red, so p[2] is the red part.
      if (p[2] > 120 && p[1] < 60 && p[0] < 60) {
        ++red;
        if (fx < left + before * W - 2 || fx > left + through * W + 2) ++redOutside;
      }
    }
  }
  // These minimums matter because a blank picture would pass both checks for stray pixels.
  EXPECT_GT(ink, 200u);
  EXPECT_GT(red, 30u);
  EXPECT_EQ(outside, 0u);
  EXPECT_EQ(redOutside, 0u);

  // A folder that cannot be written gives 0.
  std::filesystem::remove_all(folder);
  // Write permission is given back before the result is checked. Root can write regardless of the
  // mode, so the check is skipped for it.
  chmod(OsGetWritePath(), 0555);
  s_result = -1;
  ScrnSetScreenshotCallback(Shot);
  ScrnPaint();
  chmod(OsGetWritePath(), 0755);
  if (geteuid() != 0) {
    EXPECT_EQ(s_result, 0);
  }
  HandleRelease(layer);
  GxuFontDestroy();
  GxDevDestroy(g_theGxDevicePtr);
}
