// Test support: a recording device (texel centres like OpenGL's), the font module
// started on it, the DejaVu faces, and a small BDF writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/CGxFont.h"
#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/Font/GxuFontInternal.h"
#include "Gx/GxApi/GxApi.h"

#define DEJAVU_SANS "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#define DEJAVU_MONO "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

inline CGxCaps FontTestCaps() {
  CGxCaps caps{};
  caps.m_numTmus = 2;
  caps.m_numStreams = 16;
  caps.m_colorFormat = 1;
  caps.m_maxTexAnisotropy = 8;
  caps.m_pixelShaderTarget = -1;
  caps.m_vertexShaderTarget = -1;
  caps.m_pixelCenterOnEdge = 1;
  return caps;
}

class FontFixture : public ::testing::Test {
protected:
  void SetUp() override {
    GxDevSetFactory(GxDeviceRecordingCreate);
    m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(m_device);
    m_device->m_caps = FontTestCaps();
    GxuFontInitialize();
  }
  void TearDown() override {
    GxuFontDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }
  CGxFont* MakeFont(const char* file, float height, uint32_t flags = 0) {
    CGxFont* font = nullptr;
    EXPECT_TRUE(GxuFontCreateFont(file, height, &font, flags)) << file;
    return font;
  }
  // Height of a font of n pixels on the 480-pixel screen.
  static float Px(uint32_t n) { return float(n) / 480.0f; }

  CGxDeviceRecording* m_device = nullptr;
};

// A BDF font of one 10-pixel strike with the glyphs "A" and "B" (6 x 10 boxes).
inline std::string WriteBdf(const std::string& path, const char* registry) {
  FILE* f = fopen(path.c_str(), "w");
  fprintf(f,
          "STARTFONT 2.1\nFONT -test-fixed-medium-r-normal--10-100-75-75-c-60-%s-1\nSIZE 10 75 75\n"
          "FONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 4\nCHARSET_REGISTRY \"%s\"\nCHARSET_ENCODING \"1\"\n"
          "FONT_ASCENT 8\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 2\n",
          registry, registry);
  for (int c = 'A'; c <= 'B'; ++c) {
    fprintf(f, "STARTCHAR %c\nENCODING %d\nSWIDTH 600 0\nDWIDTH 6 0\nBBX 6 10 0 -2\nBITMAP\n", c, c);
    for (int row = 0; row < 10; ++row) fprintf(f, "%s\n", row % 2 ? "FC" : "84");
    fprintf(f, "ENDCHAR\n");
  }
  fprintf(f, "ENDFONT\n");
  fclose(f);
  return path;
}

// The temporary installation the test process runs in (with a trailing '/').
const std::string& GxuFontTestRoot();

inline std::string TempPath(const char* name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name + std::to_string(getpid());
}
