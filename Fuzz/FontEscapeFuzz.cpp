// libFuzzer harness of the text escape scanner and the text measurement: arbitrary
// bytes at every cut length through the scanner, the escape removal and the trailing
// colour, then measured and word-wrapped in DejaVu Sans on a recording device.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzOsFiles.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxApi/GxApi.h"
#include "SFile.h"

namespace {
CGxFont* s_font = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("FontEscapeFuzz");
  SFileSetBaseDir((FuzzScratchDir("FontEscapeFuzz") + "/").c_str());
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  static_cast<CGxDeviceRecording*>(device)->m_caps.m_pixelCenterOnEdge = 1;
  GxuFontInitialize();
  GxuFontCreateFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0.03f, &s_font, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  uint32_t flags = uint32_t(data[0] & 0x0F) << 8 | (data[0] & 0x40);
  // An exact-size copy: a read past the cut shows up as an overflow.
  std::vector<char> text(data + 1, data + size);
  uint32_t length = uint32_t(text.size());
  for (uint32_t cut = 1; cut <= length; ++cut) {
    if (!text[0]) break;
    uint32_t tokenLength = 0;
    int32_t code = 0;
    NQuorrel::CImVector colour;
    int32_t kind = GxuFontScanToken(text.data(), &tokenLength, &colour, flags, &code, cut);
    if (kind < 0 || kind > 6 || tokenLength == 0 || tokenLength > cut) abort();
  }
  std::string terminated(text.begin(), text.end());
  terminated = terminated.c_str();  // up to the first zero
  uint32_t len = uint32_t(terminated.size());
  char buffer[256];
  for (uint32_t mask : {0u, 0x100u, 0x200u, 0x400u, 0x800u, 0xF00u}) {
    GxuFontRemoveEscapes(terminated.c_str(), len, mask, buffer, sizeof(buffer));
    if (strlen(buffer) >= sizeof(buffer)) abort();
  }
  NQuorrel::CImVector colour;
  GxuFontGetTrailingColor(terminated.c_str(), len, &colour);
  if (!s_font || !len) return 0;
  float extent = 0.0f;
  GxuFontGetTextExtent(s_font, terminated.c_str(), len, 0.03f, &extent, 0, flags);
  const char* line = terminated.c_str();
  for (int lines = 0; line && *line && lines < 1000; ++lines) {
    uint32_t bytes = 0;
    float width = 0.0f;
    const char* next = nullptr;
    GxuFontWordWrap(s_font, line, 0.03f, 0.2f, &bytes, &width, &next, 0, flags);
    if (next && next < line) abort();
    if (next == line) break;  // nothing fits: the caller moves on by itself
    line = next;
  }
  return 0;
}
