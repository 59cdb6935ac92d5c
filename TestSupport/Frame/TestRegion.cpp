/*
 * Extends the frame fixture with a recording graphics device, asynchronous reads, textures and
 * fonts, so tests can load an interface file, lay it out and inspect what a paint draws. The
 * services start before the base fixture and stop after it, so they outlive the frames that use
 * them.
 */
#include "TestRegion.h"

#include <fstream>
#include <iterator>

#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameXML.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TestTgaWriter.h"

void RegionTest::SetUp() {
  GxDevSetFactory(GxDeviceRecordingCreate);
  m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  ASSERT_TRUE(m_device);
  CGxCaps caps{};
  caps.m_numTmus = 2;
  caps.m_numStreams = 16;
  caps.m_colorFormat = 1;
  caps.m_maxTexAnisotropy = 8;
  caps.m_maxTextureSize = 2048;
  caps.m_pixelShaderTarget = -1;
  caps.m_vertexShaderTarget = -1;
  // Replaces the capabilities as a whole, so fields not set above are zero.
  m_device->m_caps = caps;
  AsyncFileReadStart();
  TextureInitialize();
  GxuFontInitialize();
  FrameTest::SetUp();
  std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  // Must follow the base SetUp, which fills in the installation path that Write puts in front of
  // the name.
  Write(REGION_TEST_FONT, bytes);
}

void RegionTest::TearDown() {
  FrameTest::TearDown();
  GxuFontDestroy();
  // Pending reads finish while the texture manager and the reader are both still running.
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
  GxDevDestroy(g_theGxDevicePtr);
}

void RegionTest::WriteTga(const std::string& name, uint32_t width, uint32_t height, uint32_t bgra) {
  TgaSpec spec;
  // Both sizes must fit 16 bits, since the header fields are cut to that while the loop below
  // writes width * height pixels.
  spec.width = uint16_t(width);
  spec.height = uint16_t(height);
  spec.depth = 32;
  spec.descriptor = 8;
  for (uint32_t i = 0; i < width * height; ++i) Put32(spec.data, bgra);
  Bytes bytes = TgaBytes(spec);
  Write(name, std::string(bytes.begin(), bytes.end()));
}

void RegionTest::Load(const std::string& body) {
  // Each call overwrites the same file, so it holds the latest body alone.
  Write("Interface\\AddOns\\R\\R.xml", "<Ui>" + body + "</Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\R\\R.xml", &m_status);
  CSimpleTop::LayoutUntilSettled();
}

CSimpleFrame* RegionTest::Frame(const char* name) { return SimpleFrameRegistry_FindFrame(name, 0); }

void RegionTest::Paint() {
  m_device->ClearEvents();
  m_device->m_drawPositions.clear();
  CSimpleTop::PaintFrames(m_top, nullptr, nullptr, 0.0f);
}
