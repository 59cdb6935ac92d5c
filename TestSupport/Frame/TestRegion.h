// The region tests' fixture: the frame fixture with a recording device, the
// asynchronous reader, the texture manager and the font module, and a writer of
// small Targa images into the temporary installation.
#pragma once

#include <string>

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "TestFrame.h"

class CSimpleFrame;

// DejaVu Sans, copied into the installation (fonts load through the file system).
#define REGION_TEST_FONT "Fonts\\Test.ttf"

class RegionTest : public FrameTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // An uncompressed 32-bit image of one colour (b, g, r, a bytes).
  void WriteTga(const std::string& name, uint32_t width, uint32_t height, uint32_t bgra = 0xFF0000FFu);
  // Loads one interface file of the given body (inside <Ui>) and lays out.
  void Load(const std::string& body);
  CSimpleFrame* Frame(const char* name);
  // Runs a paint of the root (update and render) with the device's events cleared first.
  void Paint();

  CGxDeviceRecording* m_device = nullptr;
};
